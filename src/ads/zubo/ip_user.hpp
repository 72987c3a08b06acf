#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Orvik::Ads {

// The IP geolocation service's answer. Only countryCode and region are used (the device
// record's country and region). Read from the answer's JSON object by key: a key that is
// missing, or holds a value of another type, keeps its default (empty, 0).
struct IpUser {
  std::string status, country, countryCode, region, regionName, city, zip;
  float lat = 0, lon = 0;
  std::string timezone, isp, org, as, query;

  const std::string& Status() const { return status; }
  const std::string& Country() const { return country; }
  const std::string& CountryCode() const { return countryCode; }
  const std::string& Region() const { return region; }
  const std::string& RegionName() const { return regionName; }
  const std::string& City() const { return city; }
  float Lat() const { return lat; }
  float Lon() const { return lon; }
};

// The reading JsonTool::DeserializeObject uses; a value that is not an object throws
// nlohmann::json::type_error (the text is not an answer at all).
void from_json(const nlohmann::json& j, IpUser& user);

}  // namespace Orvik::Ads
