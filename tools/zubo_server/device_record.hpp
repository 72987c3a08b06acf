#pragma once

#include <array>
#include <optional>
#include <string>

namespace kiblo::zubo {

// The description of a device that every command carries: fifteen text fields.
struct DeviceRecord {
  static constexpr std::array<const char*, 15> kKeys{
      "device_id",  "email",      "country_code", "region_code",       "year_of_birth",
      "gender",     "device_type", "brand",       "manufacturer",      "os_system",
      "os_version", "screen_resolution", "game_store_id", "fb_token", "fb_topic"};
  // A longer value is not a record a game sends (a push token is a few hundred bytes).
  static constexpr std::size_t kMaxValue = 4096;

  std::array<std::string, 15> values;

  [[nodiscard]] const std::string& get(const char* key) const;

  // Reads a JSON object holding every key as a string (other keys are ignored). Returns
  // nothing, with `why` set, for anything else, including an empty `device_id`.
  static std::optional<DeviceRecord> Parse(const std::string& body, std::string& why);
};

}  // namespace kiblo::zubo
