#pragma once
#include "common/app_link.hpp"
#include "platform/ads/test_ad_behaviour.hpp"
#include "platform/ads/test_ad_network.hpp"

// For tests of the game whose subject is not the ads: the linked test-ad network records
// every request and answers none, so no ad ever covers the screen whatever the machine's
// pace (its answers come on a thread of its own, in real time). Call it before the first
// scene starts the facade.
inline void QuietTestAds() {
  platform::ads::TestAdBehaviour quiet;
  quiet.neverAnswer = true;
  if (auto* network = Orvik::Common::AppLink::ads()) network->SetBehaviour(quiet);
}
