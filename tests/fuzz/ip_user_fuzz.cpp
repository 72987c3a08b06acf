// The geolocation answer, read as the device record's lookup reads it
// (JsonTool::DeserializeObject<IpUser>).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ads/zubo/ip_user.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto user = nlohmann::json::parse(text).get<Orvik::Ads::IpUser>();
    if (user.countryCode.size() + user.region.size() > size) __builtin_trap();
  } catch (const nlohmann::json::exception&) {
  }
  return 0;
}
