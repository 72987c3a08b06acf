/*
 * Fills an IpUser from a parsed JSON object, one key per field, through the lenient readers of
 * JsonFields.
 */
#include "ads/zubo/ip_user.hpp"

#include "ads/zubo/json_fields.hpp"

namespace Orvik::Ads {

void from_json(const nlohmann::json& j, IpUser& user) {
  JsonFields::RequireObject(j, "The geolocation answer");
  // Throws before user is touched, so a failed read leaves the caller's record as it was.
  IpUser u;
  JsonFields::Read(j, "status", u.status);
  JsonFields::Read(j, "country", u.country);
  JsonFields::Read(j, "countryCode", u.countryCode);
  JsonFields::Read(j, "region", u.region);
  JsonFields::Read(j, "regionName", u.regionName);
  JsonFields::Read(j, "city", u.city);
  JsonFields::Read(j, "zip", u.zip);
  JsonFields::Read(j, "lat", u.lat);
  JsonFields::Read(j, "lon", u.lon);
  JsonFields::Read(j, "timezone", u.timezone);
  JsonFields::Read(j, "isp", u.isp);
  JsonFields::Read(j, "org", u.org);
  JsonFields::Read(j, "as", u.as);
  JsonFields::Read(j, "query", u.query);
  // Assigned whole, so keys the answer lacks reset their fields instead of keeping older values.
  user = std::move(u);
}

}  // namespace Orvik::Ads
