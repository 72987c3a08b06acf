#include "ads/zubo/cross_promo_link.hpp"

#include "ads/zubo/store_address.hpp"
#include "engine/host/host.hpp"

namespace Orvik::Ads::CrossPromo {

bool CrossPromoLink::Follow(engine::Host& host, const std::string& address, const std::string& package) {
  if (!package.empty() && host.LaunchApp(package)) return true;
  return StoreAddress::Open(host, address);
}

}  // namespace Orvik::Ads::CrossPromo
