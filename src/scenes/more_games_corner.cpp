/*
 * Builds the corner plate with its label and icon row, then gives the icon manager the template
 * name, the icon container and the default content from a record. The template and the record type
 * are registered before either is used, each skipped or repeated harmlessly when already there.
 */
#include "scenes/more_games_corner.hpp"

#include "ads/zubo/zubo_ads_icon_manager.hpp"
#include "ads/zubo/zubo_ads_icon_manager_record.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "scenes/cross_promo_icon_template.hpp"
#include "scenes/main_menu_row_layout.hpp"

engine::SceneObject& BuildMoreGamesCorner(engine::World& world, engine::SceneObject& menu) {
  using Orvik::Ads::CrossPromo::ZuboAdsIconManager;
  using Orvik::Ads::CrossPromo::ZuboAdsIconManagerRecord;
  auto& context = world.context();
  CrossPromoIconTemplate::Register(context.templates());
  auto& store = context.resources();
  if (!store.HasRecordType(ZuboAdsIconManagerRecord::TypeName))
    store.RegisterRecordType<ZuboAdsIconManagerRecord>(ZuboAdsIconManagerRecord::TypeName);

  auto& corner = world.CreateObject("MoreGames", &menu);
  // Anchored to the bottom right corner, so the negative x and positive y move the plate 28 units
  // inward from both edges.
  corner.AddRectTransform().Place({1, 0}, {-28, 28}, {500, 230});
  auto& plate = corner.AddComponent<engine::Image>();
  plate.color = {1, 1, 1, 0.7f};
  plate.raycastTarget = false;  // only the icons take taps

  auto& label = world.CreateObject("Label", &corner);
  label.AddRectTransform().Place({0.5f, 1}, {0, -8}, {480, 56});
  auto& text = label.AddComponent<engine::Text>();
  text.text = "More games";
  text.fontSize = 34;
  text.alignment = engine::TextAlignment::MiddleCenter;
  text.color = {0.25f, 0.18f, 0.45f, 1};
  text.raycastTarget = false;

  auto& area = world.CreateObject("Row", &corner);
  // This box is the parent MainMenuRowLayout measures, so it decides whether the icons are
  // centred. The row takes 12 to 162 of the plate's 230 height, and the label above starts at 166.
  area.AddRectTransform().Place({0.5f, 0}, {0, 12}, {480, 150});
  auto& icons = world.CreateObject("Icons", &area);
  icons.AddRectTransform();
  auto& layout = icons.AddComponent<MainMenuRowLayout>();
  layout.cellSize = {CrossPromoIconTemplate::Size, CrossPromoIconTemplate::Size};
  layout.spacing = 22;
  // With no padding, three icons and two gaps of 22 fit the 480 width as long as an icon is at
  // most 145 wide.
  layout.padding = 0;

  auto& row = corner.AddComponent<ZuboAdsIconManager>();
  row.itemPre = CrossPromoIconTemplate::Name;
  row.contentIcons = &icons;
  if (auto record = store.Load<ZuboAdsIconManagerRecord>("More games")) {
    // Without the record the manager keeps its own initial icons and link, and the corner is still
    // built and returned.
    row.defaultIcons = record->defaultIcons;
    row.defaultLink = record->defaultLink;
  } else {
    world.log().Warning("MainMenu: no \"More games\" record; the more-games row waits for the in-house ads");
  }
  return corner;
}
