#pragma once
#include "platform/ads/ad_types.hpp"

namespace platform::ads {

// What draws the test network's ads, given to the network by the side that owns the
// screen (the network draws nothing itself and knows nothing of what is drawn with). Main
// thread only. When the player closes a full-screen ad, the drawer calls
// TestAdNetwork::CloseShownAd; for a rewarded ad it passes whether the countdown to the
// reward ran out first.
class TestAdPresenter {
 public:
  virtual ~TestAdPresenter() = default;
  // A strip of `heightPixels` at the edge, full width or of the size's width.
  virtual void ShowBanner(AdSize size, AdPosition position, float heightPixels) = 0;
  virtual void HideBanner() = 0;
  // A full-screen ad above everything, taking all input, with a close control; for a
  // rewarded ad a countdown of `rewardSeconds` real seconds to the reward.
  virtual void OpenFullScreen(AdFormat format, float rewardSeconds) = 0;
  // Takes the full-screen ad away (it was closed, or the network dropped it).
  virtual void CloseFullScreen() = 0;
};

}  // namespace platform::ads
