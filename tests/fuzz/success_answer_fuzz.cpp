// The in-house server's answers to its commands, judged by their "code" member as the
// game's networking judges them (ZuboAdsNetworking::IsSuccessAnswer): any text is a success
// or not, and a success is always a JSON object.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ads/zubo/zubo_ads_networking.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (Orvik::Ads::ZuboAdsNetworking::IsSuccessAnswer(text)) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("code")) __builtin_trap();
  }
  return 0;
}
