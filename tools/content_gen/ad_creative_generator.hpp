#pragma once

#include <filesystem>

#include <cairo.h>

namespace kiblo::gen {

// Makes the local ad server's creatives: for each advertised game an icon and a banner (PNG),
// the frames of its short video (the script encodes them) and catalogue.json naming them.
class AdCreativeGenerator {
 public:
  AdCreativeGenerator(std::filesystem::path out, std::filesystem::path work);

  void run();

 private:
  std::filesystem::path out_;
  std::filesystem::path work_;
};

}  // namespace kiblo::gen
