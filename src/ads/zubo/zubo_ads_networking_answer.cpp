// The server's verdict on a command, apart from the rest of the networking so that it can
// be tested (and fuzzed) alone.
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "ads/zubo/zubo_ads_networking.hpp"

namespace Orvik::Ads {

bool ZuboAdsNetworking::IsSuccessAnswer(std::string_view body) {
  const auto j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  const auto code = j.find("code");
  if (code == j.end()) return false;
  if (code->is_number_integer()) return code->is_number_unsigned() ? code->get<uint64_t>() == 200 : code->get<int64_t>() == 200;
  if (code->is_number_float()) return code->get<double>() == 200.0;
  if (code->is_string()) {
    const auto& text = code->get_ref<const std::string&>();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() && value == 200;
  }
  return false;
}

}  // namespace Orvik::Ads
