#pragma once
#include <functional>
#include <memory>

namespace Orvik::Ads {

class AdAsset;

// What the inventory needs of its interstitial screen: the component on the templates
// "Interstitials ads portrait" / "Interstitials ads landscape" implements it.
class InterstitialScreen {
 public:
  virtual ~InterstitialScreen() = default;
  // Shows `asset`; `onComplete` (may be empty) runs once the player has closed the screen,
  // never inside this call.
  virtual void Show(std::shared_ptr<AdAsset> asset, std::function<void()> onComplete) = 0;
};

}  // namespace Orvik::Ads
