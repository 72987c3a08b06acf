/*
 * Loads a catalogue and the image and video files it names into memory, then answers lookups from
 * there without touching the disk. Load treats a bad catalogue or creative name as fatal, but only
 * notes a file it cannot open in `problems`. Such an ad stays in ads(), so a caller has to ask
 * complete() before offering it.
 */
#include "creative_folder.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace kiblo::zubo {

namespace {

// With no slash allowed and no leading dot, a name that passes cannot be ".." or lead into another
// directory when Load appends it to the folder.
bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Empty means an unsupported type, which Load rejects. The match is case-sensitive, so "a.PNG" is
// refused.
std::string ContentType(const std::string& name) {
  if (name.ends_with(".png")) return "image/png";
  if (name.ends_with(".mp4")) return "video/mp4";
  return {};
}

}  // namespace

CreativeFolder CreativeFolder::Load(const std::filesystem::path& folder, std::vector<std::string>& problems) {
  const auto path = folder / "catalogue.json";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  // The last argument turns off parse exceptions; broken JSON comes back as a discarded value and
  // gets the same error as a wrong shape.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("ads") || !json["ads"].is_array()) {
    throw std::runtime_error(path.string() + " is not a catalogue ({\"ads\": [...]})");
  }
  CreativeFolder result;
  for (const auto& item : json["ads"]) {
    AdEntry ad;
    try {
      ad.id = item.at("id").get<int>();
      ad.adGameStoreId = item.at("ad_game_store_id").get<int>();
      ad.title = item.at("title").get<std::string>();
      ad.shortText = item.at("short").get<std::string>();
      ad.website = item.at("website").get<std::string>();
      ad.installUrl = item.at("install_url").get<std::string>();
      ad.icon = item.at("icon").get<std::string>();
      ad.banner = item.at("banner").get<std::string>();
      ad.video = item.at("video").get<std::string>();
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error(path.string() + ": an ad is malformed: " + e.what());
    }
    for (const auto* name : {&ad.icon, &ad.banner, &ad.video}) {
      if (!SafeName(*name) || ContentType(*name).empty()) {
        throw std::runtime_error(path.string() + ": bad creative name \"" + *name + "\"");
      }
      // A file shared by several ads is read once and keeps the adId of the first ad that names
      // it.
      if (result.creatives_.contains(*name)) continue;
      std::ifstream file(folder / *name, std::ios::binary);
      if (!file) {
        problems.push_back("missing creative " + *name);
        continue;
      }
      std::ostringstream bytes;
      bytes << file.rdbuf();
      result.creatives_[*name] = std::make_shared<const Creative>(Creative{bytes.str(), ContentType(*name), ad.id});
    }
    result.ads_.push_back(std::move(ad));
  }
  return result;
}

// The shared pointer keeps the bytes alive for as long as a caller holds it, for instance while an
// answer is being sent.
std::shared_ptr<const CreativeFolder::Creative> CreativeFolder::find(const std::string& name) const {
  const auto it = creatives_.find(name);
  return it == creatives_.end() ? nullptr : it->second;
}

bool CreativeFolder::complete(const AdEntry& ad) const {
  return find(ad.icon) && find(ad.banner) && find(ad.video);
}

}  // namespace kiblo::zubo
