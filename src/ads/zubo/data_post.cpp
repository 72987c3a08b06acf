/*
 * Builds the device record and turns it into JSON text. The two-argument constructor gathers the
 * facts from the linked app, the ads settings and the push token, then lets the full constructor
 * lay them out, so the fixed fields are set in one place. ToJson writes whatever the fields hold
 * when it is called.
 */
#include "ads/zubo/data_post.hpp"

#include <nlohmann/json.hpp>

#include "ads/zubo/zubo_ads_manager.hpp"
#include "analytics/firebase_message_manager.hpp"
#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/host/host.hpp"

namespace Orvik::Ads {

DataPost::DataPost(std::string country, std::string region, const engine::DeviceInfo& device, int screenWidth,
                   int screenHeight, std::string gameStoreId, std::string pushToken)
    : device_id(device.uniqueIdentifier),
      email(PlaceholderEmail),
      country_code(std::move(country)),
      region_code(std::move(region)),
      year_of_birth("2020"),
      gender("m"),
      device_type(device.deviceKind),
      brand(Unknown),
      manufacturer(Unknown),
      os_system(device.operatingSystem),
      os_version(Unknown),
      screen_resolution(std::to_string(screenWidth) + "x" + std::to_string(screenHeight)),
      game_store_id(std::move(gameStoreId)),
      fb_token(std::move(pushToken)),
      fb_topic("Game") {}

DataPost::DataPost(std::string country, std::string region) {
  // These defaults are passed on when no app is linked.
  engine::DeviceInfo device;
  int width = 0, height = 0;
  if (engine::App* app = Common::AppLink::app()) {
    engine::Host& host = app->host();
    device = host.deviceInfo();
    width = host.screenWidth();
    height = host.screenHeight();
  }
  // Stays empty without a settings record, so the post then carries an empty game_store_id and not
  // a made-up number.
  std::string store;
  if (auto config = ZuboAdsManager::Config()) store = std::to_string(config->GameStoreId());
  *this = DataPost(std::move(country), std::move(region), device, width, height, std::move(store),
                   FirebaseLib::FCM::FirebaseMessageManager::Instance().userToken);
  // Clearing has to come after the assignment above, which fills these fields: with width and
  // height still 0 it has just written "0x0" as the resolution.
  if (!Common::AppLink::app()) {
    // Without an app there is no device to describe: those fields stay empty.
    device_type.clear();
    os_system.clear();
    screen_resolution.clear();
  }
}

std::string DataPost::ToJson() const {
  // The ordered type keeps the keys as inserted, while plain nlohmann::json would sort them by
  // name; the order of these lines is the order sent.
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
