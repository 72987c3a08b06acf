#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Orvik::Ads {

class AdAsset;

// The common part of the in-house full-screen ad screens: the advertised game's icon and
// name, the store address a tap opens, freezing the game while the screen is up, and the
// show and tap reports (analytics, and the in-house server's "ad-impression", "ad-count"
// and "ad-click").
class AdsFormatBase : public engine::Component {
 public:
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Text> nameText;  // rich text off: the name is shown as it is
  float currentTimeScale = 1;
  std::string urlGame;

  // Show report: analytics "inter_show_zubo_ads_" + showPos or "rv_show_zubo_ads_" +
  // showPos, then "ad-impression" and "ad-count" to the server, without callbacks.
  void TrackingShowAds(bool isInterAds, const std::string& showPos);
  // Tap report: analytics "inter_click" or "rv_click", one more "click_zubo_ads_count" in
  // the preferences (saved), "ad-click" to the server without a callback.
  void TrackingClickAds(bool isInterAds);
  // Shows the parental gate, and once a grown-up passes it opens urlGame (as it was at the
  // tap) through the host; only web addresses are ever opened, anything else is logged and
  // ignored. A failed or closed gate opens nothing and leaves the screen as it was. Each
  // format sends its tap report first, at the tap, whatever the gate then decides.
  virtual void Callback_OpenStore();

  // Saves the time scale and sets it to 0, pauses every playing audio source. A second
  // PauseGame before ResumeGame keeps the first saved scale (it would otherwise save the 0).
  void PauseGame();
  // Puts the saved time scale back and unpauses every audio source. Nothing when not paused.
  void ResumeGame();
  bool IsGamePaused() const { return isGamePaused; }

  // Sets the image's alpha to `start` at once, then tweens it to `to` over `duration`
  // seconds (real time when the flag is set); the other channels stay as they are.
  engine::Tween TweenChangeAlphaImage(engine::Image& image, float start, float to, double duration,
                                      bool isUsingUnscaleTime);

  // A screen taken away while it is up gives the game back.
  void OnDestroy() override;

 protected:
  // Icon, name and store address of `asset` into the screen.
  void ShowGame(const AdAsset& asset);

 private:
  bool isGamePaused = false;
};

}  // namespace Orvik::Ads
