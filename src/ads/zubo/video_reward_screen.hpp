#pragma once
#include <functional>
#include <memory>

namespace Orvik::Ads {

class AdAsset;

// What the inventory needs of its rewarded-video screen: the component on the templates
// "Video reward ads portrait" / "Video reward ads landscape" implements it.
class VideoRewardScreen {
 public:
  virtual ~VideoRewardScreen() = default;
  // Shows `asset`'s video; `onComplete(watchedToTheEnd)` (may be empty) runs once the screen
  // closes, never inside this call: true when the reward was earned, false when stopped.
  virtual void Show(std::shared_ptr<AdAsset> asset, std::function<void(bool)> onComplete) = 0;
};

}  // namespace Orvik::Ads
