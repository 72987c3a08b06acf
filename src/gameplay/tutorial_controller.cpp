/*
 * Decides in fixed steps whether the pointing hand shows. The album and face-capture events only
 * set or clear isEnableTutorial; the next FixedUpdate acts on it together with the idle time in
 * afkTime. The hand's frame animation runs apart from this, from Start until OnDestroy.
 */
#include "gameplay/tutorial_controller.hpp"

#include "core/game_events.hpp"
#include "engine/input/input_system.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"
#include "gameplay/animation_sheet_manager.hpp"

void TutorialController::Awake() {
  GameEvents::OnHideCollection.Add(this, &TutorialController::EnableTutorial);
  // The face capture panel raises it on every close (back, reset, after a photo).
  GameEvents::OnHideFaceCapturePanel.Add(this, &TutorialController::EnableTutorial);
  // DisableTutorial is overloaded, so the cast picks the version that fits the event's arguments.
  GameEvents::OnShowFaceCapturePanel.Add(this, static_cast<void (TutorialController::*)()>(&TutorialController::DisableTutorial));
  GameEvents::OnShowCollection.Add(
      this, static_cast<void (TutorialController::*)(std::vector<std::shared_ptr<Item>>&)>(&TutorialController::DisableTutorial));
}

void TutorialController::Start() {
  if (handImage && handSheet) {
    // Needs both the image and the sheet; without either, the hand can still be shown but has no
    // frame animation.
    tutorialCorou = AnimationSheetManager::PlayAnimationFPS(handImage.get(), handSheet->listSprites, HandFps, this, {},
                                                            {}, false, -1, LoopType::Restart);
  }
}

void TutorialController::EnableTutorial() { isEnableTutorial = true; }
void TutorialController::DisableTutorial() { isEnableTutorial = false; }
void TutorialController::DisableTutorial(std::vector<std::shared_ptr<Item>>&) { isEnableTutorial = false; }

void TutorialController::ShowHand(bool show) {
  // Calls SetActive only on a change, as FixedUpdate asks for the same state step after step.
  if (tutorialGO && tutorialGO->activeSelf() != show) tutorialGO->SetActive(show);
}

void TutorialController::FixedUpdate() {
  if (!isEnableTutorial) ShowHand(false);
  if (context().input().pointerHeld()) {
    afkTime = 0;
    ShowHand(false);
  } else {
    // Idle time also grows while the flag is clear, so after 5 idle seconds in the album the hand
    // can show on the first step after it closes.
    afkTime += static_cast<float>(context().time().fixedDeltaTime());
  }
  // A held pointer has just set afkTime to 0, so with waitTime at 5 this cannot undo the hiding
  // above.
  if (isEnableTutorial && afkTime >= waitTime) ShowHand(true);
}

void TutorialController::OnDestroy() {
  GameEvents::OnHideCollection.Remove(this, &TutorialController::EnableTutorial);
  GameEvents::OnHideFaceCapturePanel.Remove(this, &TutorialController::EnableTutorial);
  // The same overload as in Awake must be named here, so that the removal matches what was added.
  GameEvents::OnShowFaceCapturePanel.Remove(this, static_cast<void (TutorialController::*)()>(&TutorialController::DisableTutorial));
  GameEvents::OnShowCollection.Remove(
      this, static_cast<void (TutorialController::*)(std::vector<std::shared_ptr<Item>>&)>(&TutorialController::DisableTutorial));
  AnimationSheetManager::StopAnimation(this, tutorialCorou);
}
