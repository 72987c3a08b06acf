/*
 * Reads the ad server's JSON into structs, the list's reader calling the ad's reader for each
 * object in "data". Both fill a local value and move it out at the end, so an exception on the way
 * leaves the caller's value as it was.
 */
#include "ads/zubo/ad_get_data.hpp"

#include "ads/zubo/json_fields.hpp"

namespace Orvik::Ads {

void from_json(const nlohmann::json& j, AdsInfor& ad) {
  JsonFields::RequireObject(j, "An ad");
  AdsInfor a;
  JsonFields::Read(j, "id", a.id);
  JsonFields::Read(j, "ad_game_store_id", a.ad_game_store_id);
  JsonFields::Read(j, "icon", a.icon);
  JsonFields::Read(j, "title", a.title);
  JsonFields::Read(j, "short", a.short_);
  JsonFields::Read(j, "video_url", a.video_url);
  JsonFields::Read(j, "website", a.website);
  JsonFields::Read(j, "banner", a.banner);
  JsonFields::Read(j, "install_url", a.install_url);
  ad = std::move(a);
}

void from_json(const nlohmann::json& j, AdGetData& answer) {
  JsonFields::RequireObject(j, "The ad list");
  AdGetData a;
  if (auto code = j.find("code"); code != j.end()) {
    if (code->is_string()) {
      a.code = code->get<std::string>();
    } else if (code->is_number_integer()) {
      // dump writes the digits, so 200 becomes "200"; other kinds, such as null or 2.5, leave the
      // code empty.
      a.code = code->dump();
    }
  }
  JsonFields::Read(j, "ad_count", a.ad_count);
  if (auto data = j.find("data"); data != j.end() && data->is_array()) {
    for (const auto& element : *data) {
      // Tested first because the ad's reader throws on anything but an object, which would lose
      // the whole list for one bad element.
      if (element.is_object()) a.data.push_back(element.get<AdsInfor>());
    }
  }
  answer = std::move(a);
}

}  // namespace Orvik::Ads
