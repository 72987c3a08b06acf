#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Orvik::Ads {

// One advertised game of the server's "ad-get" answer, in the server's words. Every text
// comes from the server and is untrusted: the addresses are only fetched (http and https)
// or opened after StoreAddress has checked them, and the title is shown as plain text.
struct AdsInfor {
  int32_t id = 0;
  int32_t ad_game_store_id = 0;
  std::string icon;         // address of the icon picture
  std::string title;        // the advertised game's name
  std::string short_;       // key "short" (read, not used)
  std::string video_url;    // address of the MP4 video
  std::string website;      // read, not used
  std::string banner;       // address of the banner picture
  std::string install_url;  // the store page opened on a tap

  int32_t Id() const { return id; }
  int32_t Ad_game_store_id() const { return ad_game_store_id; }
  const std::string& Icon() const { return icon; }
  const std::string& Title() const { return title; }
  const std::string& Short() const { return short_; }
  const std::string& Video_url() const { return video_url; }
  const std::string& Website() const { return website; }
  const std::string& Banner() const { return banner; }
  const std::string& Install_url() const { return install_url; }
};

// By key; a missing key or a value of another type keeps the default. A value that is not
// an object throws nlohmann::json::type_error.
void from_json(const nlohmann::json& j, AdsInfor& ad);

}  // namespace Orvik::Ads
