#pragma once
#include <functional>
#include <memory>

#include "ads/zubo/ads_format_base.hpp"
#include "ads/zubo/interstitial_screen.hpp"
#include "common/timer.hpp"
#include "engine/math/vec.hpp"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace Orvik::Common {
class KeepRatio;
}

namespace Orvik::Ads {

// The in-house interstitial: the advertised game's banner, icon and name over the frozen
// game, with a close button that works after a 5-second countdown (real time). A tap on the
// banner or the install button reports the tap and, past the parental gate, opens the game's
// store page; it neither closes the screen nor stops the countdown.
class InterstitialsAdsFormat : public AdsFormatBase, public InterstitialScreen {
 public:
  static constexpr int closeTime = 5;

  std::function<void()> onInterSuccess;
  // On the banner's object, which also carries the banner image and a button.
  engine::Ref<Common::KeepRatio> bannerImage;
  engine::Ref<engine::Button> downloadBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> closeText;      // tinted closeTextColor while closing is not allowed
  engine::Ref<engine::Text> closeTimeText;  // the seconds left
  engine::Ref<engine::SceneObject> checkMarkCloseObj;  // shown once closing is allowed
  engine::Color closeTextColor{1, 1, 1, 0.4f};
  bool isInit = false;
  bool isCloseable = false;
  std::unique_ptr<Common::Timer> closeAdsTimer;

  // Shows `asset`; `onComplete` (may be empty) runs when the player closes the screen.
  void Show(std::shared_ptr<AdAsset> asset, std::function<void()> onComplete) override;
  // Tap report, then the store page.
  void Callback_OpenStore() override;
  // The close button: nothing during the countdown; then the game resumes, the screen
  // hides and onInterSuccess runs.
  void Close();

 private:
  void Init();
  void OnCountdownStart();
  void OnCountdownTick(int secondsLeft);
  void OnCountdownDone();
};

}  // namespace Orvik::Ads
