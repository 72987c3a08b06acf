#include "ads/zubo/cross_promo_link.hpp"

#include "ads/zubo/store_address.hpp"
#include "engine/host/host.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/engine_context.hpp"
#include "flow/parental_gate.hpp"

namespace Orvik::Ads::CrossPromo {

bool CrossPromoLink::Follow(engine::Host& host, const std::string& address, const std::string& package) {
  if (!package.empty() && host.LaunchApp(package)) return true;
  return StoreAddress::Open(host, address);
}

void CrossPromoLink::FollowPastGate(engine::Component& caller, std::string address, std::string package) {
  // The address is taken at the tap: what the grown-up agreed to is what opens.
  ParentalGate::Open(caller, [&caller, address = std::move(address), package = std::move(package)] {
    Follow(caller.context().host(), address, package);
  });
}

}  // namespace Orvik::Ads::CrossPromo
