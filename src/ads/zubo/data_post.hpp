#pragma once
#include <string>

#include "engine/host/host.hpp"

namespace Orvik::Ads {

// The device record every post to the in-house server carries as its body: fifteen texts,
// built once per run by ZuboAdsNetworking. device_id is the host's identifier, which is
// already an app-specific hash of the machine's, never the machine's own.
struct DataPost {
  std::string device_id;
  std::string email;
  std::string country_code;
  std::string region_code;
  std::string year_of_birth;
  std::string gender;
  std::string device_type;
  std::string brand;
  std::string manufacturer;
  std::string os_system;
  std::string os_version;
  std::string screen_resolution;
  std::string game_store_id;
  std::string fb_token;
  std::string fb_topic;

  // The same placeholder on every device: no one's address is ever sent.
  static constexpr const char* PlaceholderEmail = "player@example.com";
  static constexpr const char* Unknown = "Unknow";

  DataPost() = default;
  // `country` and `region` from the geolocation lookup ("Unknow" when it failed); the rest
  // is read now from the linked app's host, the settings record and the push token.
  DataPost(std::string country, std::string region);
  // The same record from facts given here rather than read from a running app.
  DataPost(std::string country, std::string region, const engine::DeviceInfo& device, int screenWidth,
           int screenHeight, std::string gameStoreId, std::string pushToken);

  // One compact JSON object, the keys in the order above, every value a string.
  std::string ToJson() const;
};

}  // namespace Orvik::Ads
