/*
 * Makes a row of category buttons behave like radio buttons without a common owner. A press
 * disables the pressed button and raises OnChangeCategory with its index; the other buttons hear
 * the event and enable themselves.
 */
#include "flow/category_button_controller.hpp"

#include "core/audio_manager.hpp"
#include "core/game_events.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"

void CategoryButtonController::Awake() {
  GameEvents::OnChangeCategory.Add(this, &CategoryButtonController::ChangeCategoryButtonStatus);
}

void CategoryButtonController::Start() {
  thisButtonID = object().siblingIndex();
  button_ = object().GetComponent<engine::Button>();
  if (auto* button = button_.get()) {
    button->onClick.Add(this, &CategoryButtonController::CallChangeCategory);
    // Matches the category views, where only view 0 stays visible after its Start.
    if (thisButtonID == 0) button->interactable = false;
  }
}

void CategoryButtonController::OnDestroy() {
  GameEvents::OnChangeCategory.Remove(this, &CategoryButtonController::ChangeCategoryButtonStatus);
  if (auto* button = button_.get()) button->onClick.Remove(this, &CategoryButtonController::CallChangeCategory);
}

void CategoryButtonController::CallChangeCategory() {
  if (auto* audio = AudioManager::Instance.get()) audio->Play("Button");
  if (auto* button = button_.get()) button->interactable = false;
  GameEvents::OnChangeCategory.Raise(thisButtonID);
}

void CategoryButtonController::ChangeCategoryButtonStatus(int index) {
  // The pressed button hears its own event too and must stay disabled. Pressing button 2 while 0
  // is selected enables 0 and leaves 2 as it is.
  if (index == thisButtonID) return;
  if (auto* button = button_.get()) button->interactable = true;
}
