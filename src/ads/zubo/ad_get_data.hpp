#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ads/zubo/ads_infor.hpp"

namespace Orvik::Ads {

// The body of a successful "ad-get" answer: {"code":200,"ad_count":N,"data":[...]}.
struct AdGetData {
  std::string code;  // as text (200 and "200" both read "200"); not consulted after the success test
  int32_t ad_count = 0;
  std::vector<AdsInfor> data;  // the server's order; absent or not a list: empty

  const std::string& Code() const { return code; }
  int32_t Ad_count() const { return ad_count; }
  const std::vector<AdsInfor>& Data() const { return data; }
};

// By key, as AdsInfor: a missing or mistyped member keeps its default, and an element of
// "data" that is not an object is skipped. A value that is not an object throws
// nlohmann::json::type_error.
void from_json(const nlohmann::json& j, AdGetData& answer);

}  // namespace Orvik::Ads
