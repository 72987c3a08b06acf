#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

// The look of the chosen category button: the chosen one is the button that cannot be
// pressed, and it shows a little larger with its marker (a bright bar under it), so it reads
// as chosen rather than as switched off.
class SelectedCategoryLook : public engine::Component {
 public:
  static constexpr float ChosenScale = 1.12f;

  engine::Ref<engine::Button> button;
  engine::Ref<engine::SceneObject> marker;

  void Start() override;
  // Follows the button's state once it changes.
  void LateUpdate() override;

 private:
  void Show(bool chosen);
  int shown_ = -1;  // -1 before the first look, then 0 or 1
};
