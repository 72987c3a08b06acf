/*
 * Builds one category's list of theme buttons when the view starts. Start copies the catalogue
 * from GameManager, Fill clones a button for each matching theme, and only then is
 * SetupThemeButton raised, so the clones already have their themes. Hiding the view and deciding
 * on scrolling come last, as both rely on the filled list.
 */
#include "flow/category_view_controller.hpp"

#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "core/theme.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "flow/theme_button_controller.hpp"

void CategoryViewController::Start() {
  const int index = object().siblingIndex();
  // This static is shared by the views, so each view's Start overwrites the value of the one
  // before.
  thisCategoryID = index;
  if (auto* manager = GameManager::Instance.get()) themes = manager->themes;
  else context().log().Warning("CategoryViewController: no GameManager; the view " + object().name() + " stays empty");

  Fill(index);
  GameEvents::SetupThemeButton.Raise();
  if (index != 0) object().SetActive(false);

  // The scrolling content is the first child of the view's first child (viewport/content).
  engine::SceneObject* content = object().childCount() > 0 && object().child(0)->childCount() > 0
                                     ? object().child(0)->child(0)
                                     : nullptr;
  // Counted after Fill, so the clones are included when they sit under this content: 6 children
  // switch scrolling off, 7 leave it as set.
  if (content && content->childCount() <= MaxButtonsWithoutScrolling)
    if (auto* scroll = object().GetComponent<engine::ScrollRect>()) scroll->horizontal = false;
}

void CategoryViewController::Fill(int categoryIndex) {
  engine::SceneObject* parent = contentTrans.get();
  if (!parent) {
    context().log().Warning("CategoryViewController: no content to fill in " + object().name());
    return;
  }
  auto& templates = context().templates();
  for (auto& theme : themes) {
    if (!theme) continue;
    // View 0 takes every theme, so category values are shifted by one: a theme with value 2
    // appears in views 0 and 3.
    if (categoryIndex != 0 && static_cast<int>(theme->category) + 1 != categoryIndex) continue;
    engine::SceneObject* clone = templates.Instantiate(themeButtonTemplate, parent);
    if (!clone) {
      context().log().Error("CategoryViewController: no template \"" + themeButtonTemplate + "\"; no theme buttons");
      // The same template serves every theme, so going on would only log this error again for
      // each.
      return;
    }
    if (auto* button = clone->GetComponent<ThemeButtonController>()) button->theme = theme;
  }
}
