// The in-house server's "ad-get" answer, read as the inventory reads it
// (JsonTool::DeserializeObject<AdGetData>): any text either reads or is refused, never more.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ads/zubo/ad_get_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto answer = nlohmann::json::parse(text).get<Orvik::Ads::AdGetData>();
    size_t total = answer.code.size();
    for (const auto& ad : answer.data) total += ad.icon.size() + ad.title.size() + ad.install_url.size();
    if (total > size) __builtin_trap();  // every text comes from the input
  } catch (const nlohmann::json::exception&) {
  }
  return 0;
}
