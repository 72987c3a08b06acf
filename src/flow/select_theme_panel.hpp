#pragma once
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

// The theme selection over the main menu: its back button, and which category view shows
// (the one whose category button was pressed).
class SelectThemePanel : public engine::Component {
 public:
  // The panel's object, shown by the main menu and hidden by the back button.
  engine::Ref<engine::SceneObject> selectThemePanel;
  engine::Ref<engine::Button> backButton;
  // The category views' objects, by category index.
  std::vector<engine::Ref<engine::SceneObject>> categories;

  // Back button: play "Button" and hide the panel.
  void HideSelectThemePanel();
  // OnChangeCategory: show the view at `index`, hide the others.
  void ChangeCategoryStatus(int index);

  void Awake() override;  // subscribes to OnChangeCategory
  void Start() override;  // attaches the back button
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> attached_;
};
