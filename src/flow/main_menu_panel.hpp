#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

// The main menu: the play button opens the theme selection. On the first visit of a run the
// intro plays and play must be pressed; on every later visit (back from the egg screen) the
// theme selection opens at once, the banner is hidden, and each opening asks for an
// interstitial.
class MainMenuPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> sceneFader;        // shown on the first frame: fades in
  engine::Ref<engine::SceneObject> introVideo;        // shown on the first frame
  engine::Ref<engine::SceneObject> selectThemePanel;  // hidden until opened
  engine::Ref<engine::Button> playButton;

  // Opens the theme selection; on later visits asks for an interstitial first. Logs
  // "show_inter_ads" on every call.
  void ShowSelectTheme();
  void PlayButtonSound();

  // Attaches the play button (ShowSelectTheme, then the sound); on later visits opens the
  // theme selection and hides the banner; shows the fader and the intro video.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> attached_;
};
