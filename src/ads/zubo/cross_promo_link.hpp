#pragma once
#include <string>

namespace engine {
class Component;
class Host;
}  // namespace engine

namespace Orvik::Ads::CrossPromo {

// The one way a cross-promotion tap leaves the game, so that the parental gate before a
// store page or another app opens has a single place to sit. The taps count and report
// themselves at the tap, whatever the gate then decides.
class CrossPromoLink {
 public:
  // What a tap calls: the parental gate over `caller`'s world, then Follow once a grown-up
  // passes it (at once with the gate switched off). Failed or closed, nothing is followed.
  static void FollowPastGate(engine::Component& caller, std::string address, std::string package = {});
  // With a package: starts that game when it is installed (on the desktop, a desktop entry of
  // that name is found) and returns true. Otherwise opens `address` when it is an http or
  // https address and returns whether the host opened it; any other address (empty,
  // javascript:, file:, another app's scheme) is logged under "zubo_ads" and ignored.
  static bool Follow(engine::Host& host, const std::string& address, const std::string& package = {});
};

}  // namespace Orvik::Ads::CrossPromo
