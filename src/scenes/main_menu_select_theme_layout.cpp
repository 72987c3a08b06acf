/*
 * Builds the theme selection panel from one list of category names. The list drives two loops, one
 * for the buttons and one for the scroll views, so a button and its view share the same index.
 * Each view nests Viewport and Content, with a row layout that sizes the content and a controller
 * that is given the content and the name of the theme button template. The panel is switched off
 * once everything is connected.
 */
#include "scenes/main_menu_select_theme_layout.hpp"

#include <array>
#include <string>

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "flow/category_button_controller.hpp"
#include "flow/category_view_controller.hpp"
#include "flow/select_theme_panel.hpp"
#include "flow/selected_category_look.hpp"
#include "scenes/main_menu_row_layout.hpp"
#include "scenes/main_menu_ui.hpp"
#include "scenes/theme_button_template.hpp"

namespace {

// Category index order: all themes, then the category values 0 to 3.
constexpr std::array<const char*, 5> kCategories = {"All themes", "Creature", "FoodAndDrink", "ToyAndEducation",
                                                    "Housing"};
// The row is 5 * 280 + 4 * 24 = 1496 wide. Starting at 290 it ends at 1786, inside the 1920
// canvas.
constexpr engine::Vec2 kCategorySize{280, 140};
constexpr float kCategoryGap = 24;
// The back button ends 40 + 210 = 250 below the top edge and the category row 60 + 140 = 200, so
// 270 clears both.
constexpr float kTopBand = 270;  // back button and category row
constexpr float kBottomBand = 160;

// Builds one category's scroll view under the views container. Its name is also the object name by
// which the view can be found.
engine::SceneObject& BuildView(engine::World& world, engine::SceneObject& views, const char* name) {
  auto& view = world.CreateObject(name, &views);
  view.AddRectTransform().Stretch();
  auto& viewport = world.CreateObject("Viewport", &view);
  viewport.AddRectTransform().Stretch();
  // Clear, but it catches the pointer, so a drag between two buttons still scrolls.
  viewport.AddComponent<engine::Image>().color = engine::Color::Clear();
  auto& content = world.CreateObject("Content", &viewport);
  // The width starts at 0 because MainMenuRowLayout sets it from the number of cells. The height
  // of 330 equals that layout's default cell height; keep them in step.
  content.AddRectTransform().Place({0, 0.5f}, {0, 0}, {0, 330});
  content.AddComponent<MainMenuRowLayout>();

  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.content = &content;
  scroll.viewport = &viewport;
  scroll.horizontal = true;
  scroll.vertical = false;
  auto& controller = view.AddComponent<CategoryViewController>();
  controller.contentTrans = &content;
  // The template goes in by name, so it has to be registered under that name before buttons are
  // made from it.
  controller.themeButtonTemplate = ThemeButtonTemplate::Name;
  return view;
}

}  // namespace

engine::SceneObject& BuildMainMenuSelectThemePanel(engine::World& world, engine::SceneObject& canvas) {
  auto& store = world.context().resources();
  auto& panelImage = MainMenuFullImage(world, canvas, "SelectThemePanel", store.Load<engine::Sprite>("Backgrounds/Candy hills.png"));
  engine::SceneObject& panel = panelImage.object();

  auto& back = MainMenuButton(world, panel, "BackButton", store.Load<engine::Sprite>("UI/Buttons/Back.png"), {0, 1},
                              {40, -40}, {210, 210});

  auto& row = world.CreateObject("Categories", &panel);
  row.AddRectTransform().Place({0, 1}, {290, -60}, {5 * kCategorySize.x + 4 * kCategoryGap, kCategorySize.y});
  for (size_t i = 0; i < kCategories.size(); ++i) {
    // The category name serves as both object name and picture file name, so renaming an entry
    // needs a matching picture. Buttons step by 280 + 24 = 304: index 3 sits at x = 912.
    auto& button = MainMenuButton(world, row, kCategories[i],
                                  store.Load<engine::Sprite>(std::string("UI/Categories/") + kCategories[i] + ".png"),
                                  {0, 0.5f}, {static_cast<float>(i) * (kCategorySize.x + kCategoryGap), 0}, kCategorySize);
    button.object().AddComponent<CategoryButtonController>();
    // The chosen category is the button that cannot be pressed: bright, larger, underlined.
    button.disabledColor = engine::Color::White();
    auto& marker = world.CreateObject("Chosen", &button.object());
    // Hangs below the button: the bar's lower edge is 18 under it and the bar is 14 high, which
    // leaves a gap of 4.
    marker.AddRectTransform().Place({0.5f, 0}, {0, -18}, {200, 14});
    auto& bar = marker.AddComponent<engine::Image>();
    bar.raycastTarget = false;
    marker.SetActive(false);
    auto& look = button.object().AddComponent<SelectedCategoryLook>();
    look.button = &button;
    look.marker = &marker;
  }

  auto& views = world.CreateObject("Views", &panel);
  // Keeps the views clear of both bands. On a 1080-high canvas 1080 - 270 - 160 = 650 remains,
  // enough for the 330-high cells.
  views.AddRectTransform().Stretch(0, kBottomBand, 0, kTopBand);
  auto& controller = panel.AddComponent<SelectThemePanel>();
  controller.selectThemePanel = &panel;
  controller.backButton = &back;
  // Views are added in the order of the buttons above; changing one order alone would open the
  // wrong category.
  for (const char* name : kCategories) controller.categories.push_back(&BuildView(world, views, name));

  panel.SetActive(false);
  return panel;
}
