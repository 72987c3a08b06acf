#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/ref.hpp"
#include "engine/scene/single_instance.hpp"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace Orvik::Common {
class Timer;
}

namespace Orvik::Ads {

// A dialog that announces an ad: a banner picture, "Video starting in 5..." counting down
// once per second of real time (so it also runs while the game is paused at time scale 0),
// then the caller's action. The run button starts the action at once, the close button
// declines it. The dialog shows no ad itself. One at a time, cloned from the template
// "Reward inter popup" in the current scene (not persistent: a scene change destroys it
// and the next Instance() makes a new one). Main thread only.
class RewardInterstitialPopup : public engine::SingleInstance<RewardInterstitialPopup> {
 public:
  static constexpr const char* TemplateName = "Reward inter popup";
  static constexpr int CountdownSeconds = 5;

  // The parts, wired by the template.
  engine::Ref<engine::SceneObject> _blockArea;  // full screen, behind the dialog; takes every tap
  engine::Ref<engine::SceneObject> _dialog;
  engine::Ref<engine::Button> _closeBtn;
  engine::Ref<engine::Button> _runAdsBtn;
  engine::Ref<engine::Text> _runAdsText;
  engine::Ref<engine::SceneObject> _bannerTrans;  // one child picture per ad, named for it

  RewardInterstitialPopup();
  ~RewardInterstitialPopup() override;

  // The live dialog; without one, clones the template in the app linked through
  // Orvik::Common::AppLink and sets it up. Null (after an error line) when no app is linked,
  // the template is missing or it carries no dialog. (It hides the base's Instance field,
  // which it reads.)
  static RewardInterstitialPopup* Instance();

  // Hides the blocker and the dialog, gives the canvas the main camera, wires both buttons
  // (replacing whatever listened before) and makes the countdown. Once per dialog; later
  // calls do nothing.
  void Setup();

  // Keeps `onShowAds` (may be empty), shows the blocker, the dialog and exactly the banner
  // pictures named `bannerName` (none when no child has that name), pops the dialog in
  // from 0.7 of its size and starts the countdown from 5. Opening while open starts over
  // with the new action and banner; the previous action is dropped.
  void OpenDialog(std::function<void()> onShowAds, const std::string& bannerName);

  // Whether the dialog is showing.
  bool IsOpen() const;

  // Becomes Instance, or destroys its own object when another dialog is live.
  void Awake() override;

 private:
  // The close button: hides everything, the countdown stopped, the action not run.
  void CloseStep();
  // The run button: hides everything and ends the countdown now, which runs the action.
  void RunStep();
  // End of the countdown (or the run button): hides everything, then runs the action once.
  void OnCountdownDone();
  void Hide();

  std::unique_ptr<Common::Timer> timer;
  std::function<void()> _onShowAds;
  bool setUp_ = false;
};

}  // namespace Orvik::Ads
