/*
 * Polls the button after each frame's updates and touches scale and marker only when the state
 * flips.
 */
#include "flow/selected_category_look.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"

void SelectedCategoryLook::Start() { LateUpdate(); }

void SelectedCategoryLook::LateUpdate() {
  if (auto* b = button.get()) Show(!b->interactable);
}

void SelectedCategoryLook::Show(bool chosen) {
  // The starting -1 equals neither 0 nor 1, so the first call always applies a look.
  if (shown_ == static_cast<int>(chosen)) return;
  shown_ = static_cast<int>(chosen);
  const float scale = chosen ? ChosenScale : 1.0f;
  object().transform().SetLocalScale({scale, scale, 1});
  if (marker) marker->SetActive(chosen);
}
