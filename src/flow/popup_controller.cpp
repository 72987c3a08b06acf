/*
 * Drives one panel shared by two dialogs, shown one at a time. Both show calls go through
 * ShowDialog, which swaps the dialogs and pops the panel. The close buttons, accept and refuse all
 * end in HidePopup, which picks the refresh event by currentScene, so Start has to read the scene
 * name first. OnDestroy takes back the handlers that Awake, Start and ShowCameraPopup added.
 */
#include "flow/popup_controller.hpp"

#include "core/data_manager.hpp"
#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/ui/button.hpp"

namespace {
constexpr const char* kMainMenu = "MainMenu";
constexpr const char* kGameplay = "Gameplay";
}  // namespace

void PopupController::Awake() { GameEvents::OnLoadAdsFailed.Add(this, &PopupController::ShowAdsPopup); }

void PopupController::Start() {
  currentScene = context().scenes().activeSceneName();
  SetDialogsActive(false, false);
  for (auto* close : {adsCloseButton.get(), cameraCloseButton.get()})
    if (close) close->onClick.Add(this, &PopupController::HidePopup);
  if (popupPanel) popupPanel->SetActive(false);

  GameManager* game = GameManager::Instance.get();
  // The offer needs a GameManager with its first-visit flag set, a stored answer of 0 and the
  // gameplay scene. It comes last in Start, since the hiding above would close a dialog opened
  // earlier.
  if (game && game->isFirstInitMainMenu && DataManager::GetIsHideCameraPopup() == 0 && currentScene == kGameplay)
    ShowCameraPopup();
}

void PopupController::OnDestroy() {
  GameEvents::OnLoadAdsFailed.Remove(this, &PopupController::ShowAdsPopup);
  for (auto* close : {adsCloseButton.get(), cameraCloseButton.get()})
    if (close) close->onClick.Remove(this, &PopupController::HidePopup);
  if (auto* accept = acceptButton.get()) accept->onClick.Remove(this, &PopupController::ShowFaceCapturePanel);
  if (auto* refuse = refuseButton.get()) refuse->onClick.Remove(this, &PopupController::DisableCameraPopup);
}

void PopupController::SetDialogsActive(bool ads, bool camera) {
  if (adsPopupDialog) adsPopupDialog->SetActive(ads);
  if (cameraPopupDialog) cameraPopupDialog->SetActive(camera);
}

void PopupController::ShowDialog(engine::SceneObject* shown, engine::SceneObject* hidden) {
  engine::SceneObject* panel = popupPanel.get();
  // Without a panel neither dialog is switched, so no dialog shows on its own.
  if (!panel) return;
  panel->SetActive(true);
  if (shown) shown->SetActive(true);
  if (hidden) hidden->SetActive(false);
  // A second show while the panel pops starts the pop again.
  context().tweens().KillTarget(panel);
  engine::Ref<engine::SceneObject> target = panel;
  // A tween of zero length puts the panel at 0.8, and its completion starts the 0.2 s growth to 1.
  // The Ref is checked there because the panel may be gone by then.
  engine::ScaleTo(*panel, PopStartScale, 0).OnComplete([target] {
    if (target) engine::ScaleTo(*target, 1.0f, PopSeconds).SetEase(engine::Ease::OutBack);
  });
}

void PopupController::ShowAdsPopup() { ShowDialog(adsPopupDialog.get(), cameraPopupDialog.get()); }

void PopupController::ShowCameraPopup() {
  ShowDialog(cameraPopupDialog.get(), adsPopupDialog.get());
  // Attached once however often the dialog shows: one tap, one answer.
  if (auto* accept = acceptButton.get()) {
    accept->onClick.Remove(this, &PopupController::ShowFaceCapturePanel);
    accept->onClick.Add(this, &PopupController::ShowFaceCapturePanel);
  }
  if (auto* refuse = refuseButton.get()) {
    refuse->onClick.Remove(this, &PopupController::DisableCameraPopup);
    refuse->onClick.Add(this, &PopupController::DisableCameraPopup);
  }
}

void PopupController::HidePopup() {
  if (popupPanel) popupPanel->SetActive(false);
  SetDialogsActive(false, false);
  if (currentScene == kMainMenu) GameEvents::SetupThemeButton.Raise();
  else if (currentScene == kGameplay) GameEvents::SetupCollection.Raise();
}

void PopupController::ShowFaceCapturePanel() {
  context().log().Info("Accept");
  GameEvents::OnShowFaceCapturePanel.Raise();
  DisableCameraPopup();
}

// Accept ends here too, so either answer is stored and Start does not offer the camera again;
// after an accept the log holds both words.
void PopupController::DisableCameraPopup() {
  context().log().Info("Refuse");
  DataManager::SetIsHideCameraPopup();
  HidePopup();
}
