#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class Theme;
namespace engine {
class SceneObject;
}

// One category view of the theme selection (a horizontal scroll view): on its first frame
// it fills itself with a theme button per theme of its category, cloned from a template.
// View 0 holds every theme; view k (1 to 4) the themes whose category value is k - 1.
class CategoryViewController : public engine::Component {
 public:
  // The category index of the view that is filling itself.
  static inline int thisCategoryID = 0;

  // Receives the theme buttons.
  engine::Ref<engine::SceneObject> contentTrans;
  // The template a theme button is cloned from.
  std::string themeButtonTemplate = "Theme button";
  // The catalogue, taken from GameManager on the first frame.
  std::vector<std::shared_ptr<Theme>> themes;

  // Up to this many buttons fit the view: it does not scroll.
  static constexpr size_t MaxButtonsWithoutScrolling = 6;

  // Fills the view, raises SetupThemeButton, hides itself unless it is view 0, and switches
  // horizontal scrolling off when its content holds 6 buttons or fewer.
  void Start() override;

 private:
  void Fill(int categoryIndex);
};
