#pragma once
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// The scene's popup panel and its two dialogs: "no video now" on every OnLoadAdsFailed, and,
// on the first egg screen of a run until it is answered, the offer to put the child's face
// on Kiblo. Closing either makes the scene refresh its locks (theme buttons in "MainMenu",
// album pages in "Gameplay"), since a video may have become available meanwhile.
class PopupController : public engine::Component {
 public:
  static constexpr float PopStartScale = 0.8f;
  static constexpr double PopSeconds = 0.2;  // from PopStartScale to 1, OutBack

  // --- editor-set -----------------------------------------------------------------------
  // The dimmed back and the frame that pops in.
  engine::Ref<engine::SceneObject> popupPanel;
  // Text and picture are scene content, never changed here.
  engine::Ref<engine::SceneObject> adsPopupDialog;
  engine::Ref<engine::Text> adsPopupText;
  engine::Ref<engine::Image> adsPopupImage;
  engine::Ref<engine::Button> adsCloseButton;
  engine::Ref<engine::SceneObject> cameraPopupDialog;
  engine::Ref<engine::Button> cameraCloseButton, acceptButton, refuseButton;

  // --- run time -------------------------------------------------------------------------
  // The active scene's name, read on the first frame.
  std::string currentScene;

  // Panel with the ads-unavailable dialog (the other hidden), popping from 0.8 to 1.
  void ShowAdsPopup();
  // Panel with the camera dialog, its accept and refuse buttons attached.
  void ShowCameraPopup();
  // Hides the panel and both dialogs; raises SetupThemeButton in "MainMenu", SetupCollection
  // in "Gameplay", nothing elsewhere.
  void HidePopup();
  // Accept: logs "Accept", raises OnShowFaceCapturePanel, then refuses.
  void ShowFaceCapturePanel();
  // Refuse: logs "Refuse", stores "isHideCameraPopup" = 1, closes.
  void DisableCameraPopup();

  void Awake() override;  // subscribes to OnLoadAdsFailed
  // Hides everything, attaches the close buttons; offers the camera on the run's first egg
  // screen unless it was answered before.
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowDialog(engine::SceneObject* shown, engine::SceneObject* hidden);
  void SetDialogsActive(bool ads, bool camera);
};
