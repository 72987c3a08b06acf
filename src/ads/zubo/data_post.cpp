#include "ads/zubo/data_post.hpp"

#include <nlohmann/json.hpp>

#include "ads/zubo/zubo_ads_manager.hpp"
#include "analytics/firebase_message_manager.hpp"
#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/host/host.hpp"

namespace Orvik::Ads {

DataPost::DataPost(std::string country, std::string region)
    : email(PlaceholderEmail),
      country_code(std::move(country)),
      region_code(std::move(region)),
      year_of_birth("2020"),
      gender("m"),
      brand(Unknown),
      manufacturer(Unknown),
      os_version(Unknown),
      fb_topic("Game") {
  if (engine::App* app = Common::AppLink::app()) {
    engine::Host& host = app->host();
    const engine::DeviceInfo device = host.deviceInfo();
    device_id = device.uniqueIdentifier;
    device_type = device.deviceKind;
    os_system = device.operatingSystem;
    screen_resolution = std::to_string(host.screenWidth()) + "x" + std::to_string(host.screenHeight());
  }
  if (auto config = ZuboAdsManager::Config()) game_store_id = std::to_string(config->GameStoreId());
  fb_token = FirebaseLib::FCM::FirebaseMessageManager::Instance().userToken;
}

std::string DataPost::ToJson() const {
  nlohmann::ordered_json j;
  j["device_id"] = device_id;
  j["email"] = email;
  j["country_code"] = country_code;
  j["region_code"] = region_code;
  j["year_of_birth"] = year_of_birth;
  j["gender"] = gender;
  j["device_type"] = device_type;
  j["brand"] = brand;
  j["manufacturer"] = manufacturer;
  j["os_system"] = os_system;
  j["os_version"] = os_version;
  j["screen_resolution"] = screen_resolution;
  j["game_store_id"] = game_store_id;
  j["fb_token"] = fb_token;
  j["fb_topic"] = fb_topic;
  // Texts from outside (the geolocation answer) may hold bytes that are not UTF-8: they are
  // replaced rather than failing the whole post.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Orvik::Ads
