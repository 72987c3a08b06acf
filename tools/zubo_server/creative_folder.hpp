#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ad_entry.hpp"

namespace kiblo::zubo {

// The folder the catalogue is seeded from: catalogue.json (the advertised games, with the
// names of their creative files) and the creatives themselves, read into memory at start.
class CreativeFolder {
 public:
  struct Creative {
    std::string bytes;
    std::string contentType;  // image/png or video/mp4
    int adId = 0;
  };

  // Reads the folder; throws std::runtime_error when catalogue.json is missing or malformed.
  // A creative file that is missing is left out (and named in `problems`), so an ad naming
  // it is not listed.
  static CreativeFolder Load(const std::filesystem::path& folder, std::vector<std::string>& problems);

  [[nodiscard]] const std::vector<AdEntry>& ads() const { return ads_; }
  // The creative called `name`, or null; names are matched exactly, never used as a path.
  [[nodiscard]] std::shared_ptr<const Creative> find(const std::string& name) const;
  // True when all three creatives of `ad` are there.
  [[nodiscard]] bool complete(const AdEntry& ad) const;

 private:
  std::vector<AdEntry> ads_;
  std::map<std::string, std::shared_ptr<const Creative>> creatives_;
};

}  // namespace kiblo::zubo
