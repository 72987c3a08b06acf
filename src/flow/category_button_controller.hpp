#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
}

// A category button of the theme selection. The selected category is the one whose button
// cannot be pressed; at the start that is index 0 (all themes).
class CategoryButtonController : public engine::Component {
 public:
  // Its category index: its position among its sibling buttons, taken on its first frame.
  int thisButtonID = 0;

  // Press: play "Button", become non-interactable, raise OnChangeCategory with the index.
  void CallChangeCategory();
  // OnChangeCategory: every other category's button can be pressed again.
  void ChangeCategoryButtonStatus(int index);

  void Awake() override;  // subscribes to OnChangeCategory
  // Takes its index, attaches its press, and index 0 starts selected.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> button_;
};
