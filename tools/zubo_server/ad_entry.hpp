#pragma once

#include <string>

namespace kiblo::zubo {

// One advertised game of the catalogue; icon, banner and video are creative file names.
struct AdEntry {
  int id = 0;
  int adGameStoreId = 0;
  std::string title;
  std::string shortText;
  std::string website;
  std::string installUrl;
  std::string icon;
  std::string banner;
  std::string video;
};

}  // namespace kiblo::zubo
