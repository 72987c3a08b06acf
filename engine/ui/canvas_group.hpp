#pragma once
#include "engine/scene/component.hpp"

namespace engine {

// Settings for a whole subtree of UI: its alpha multiplies into every graphic below (nested
// groups multiply), `interactable` off disables every button below, `blocksRaycasts` off lets
// pointers through everything below. A group with ignoreParentGroups starts afresh for alpha
// and interactable; a group above with blocksRaycasts off still lets pointers through it.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
