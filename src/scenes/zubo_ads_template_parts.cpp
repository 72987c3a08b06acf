/*
 * Builds the pieces that both in-house ad screens have in common. A layout is worked out once per
 * orientation and handed to the creative area and to the game card, so both place their parts from
 * the same numbers. The root comes first, because the other pieces are hung under it or under one
 * of its children. Pictures and texts that depend on the advertised game are left empty here and
 * reached later through pointers in the screen component.
 */
#include "scenes/zubo_ads_template_parts.hpp"

#include "ads/zubo/ads_format_base.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "scenes/main_menu_ui.hpp"

namespace {
// Over every screen and popup of the game, under the connection gate (1000).
constexpr int kSortingOrder = 900;
constexpr engine::Color kTagColor{1, 0.82f, 0.25f, 1};
constexpr engine::Color kInk{0.2f, 0.14f, 0.36f, 1};
}  // namespace

// The positions are offsets from the anchor, which is also the pivot. In portrait the row is
// measured from the bottom centre: the icon spans x -705 to -535, the name -430 to 170 and the
// button 200 to 680, so nothing overlaps. In landscape a part's right edge is fixed: the icon
// (-185 - 110) and the button (-35 - 260) are both centred 295 left of the screen's edge. A change
// of size therefore needs a matching change of position.
ZuboAdsLayout ZuboAdsLayout::For(bool portrait) {
  ZuboAdsLayout l;
  l.portrait = portrait;
  if (portrait) {
    // Creative on top, the game in a row underneath.
    l.creativeAnchor = {0.5f, 1};
    l.creativePosition = {0, -150};
    l.creativeSize = {1120, 700};
    l.gameAnchor = {0.5f, 0};
    l.iconPosition = {-620, 40};
    l.iconSize = {170, 170};
    l.namePosition = {-130, 65};
    l.nameSize = {600, 120};
    l.installPosition = {440, 35};
    l.installSize = {480, 157};
  } else {
    // Creative on the left, the game in a column on the right.
    l.creativeAnchor = {0, 0.5f};
    l.creativePosition = {50, -20};
    l.creativeSize = {1280, 800};
    l.gameAnchor = {1, 0.5f};
    l.iconPosition = {-185, 250};
    l.iconSize = {220, 220};
    l.namePosition = {-30, 60};
    l.nameSize = {520, 120};
    l.installPosition = {-35, -130};
    l.installSize = {520, 170};
  }
  return l;
}

engine::SceneObject& ZuboAdsScreenRoot(engine::World& world, engine::SceneObject* parent, const std::string& name,
                                       engine::Color backdrop) {
  auto& root = world.CreateObject(name, parent);
  // Switched off before the canvas and the children are added, so a half-built screen is not
  // shown.
  root.SetActive(false);
  root.AddRectTransform();
  root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
  MainMenuFullImage(world, root, "Backdrop", nullptr).color = backdrop;
  return root;
}

engine::Text& ZuboAdsLabel(engine::World& world, engine::SceneObject& parent, const std::string& name,
                           const std::string& text, int fontSize, engine::Color color) {
  auto& o = world.CreateObject(name, &parent);
  // The label fills its parent, so a text that needs a place of its own gets a box object around
  // it.
  o.AddRectTransform().Stretch();
  auto& label = o.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = engine::TextAlignment::MiddleCenter;
  label.richText = false;
  label.raycastTarget = false;
  return label;
}

void ZuboAdsTag(engine::World& world, engine::SceneObject& root) {
  auto& tag = MainMenuPlacedImage(world, root, "AdTag", nullptr, {0, 1}, {40, -40}, {120, 70});
  tag.color = kTagColor;
  tag.raycastTarget = false;
  ZuboAdsLabel(world, tag.object(), "Label", "Ad", 44, kInk);
  auto& line = world.CreateObject("AdLine", &root);
  // The tag ends at x = 40 + 120 = 160; the line starts 20 further on.
  line.AddRectTransform().Place({0, 1}, {180, -40}, {900, 70});
  ZuboAdsLabel(world, line, "Label", "Another game you might like", 36, {1, 1, 1, 0.85f}).alignment =
      engine::TextAlignment::MiddleLeft;
}

engine::SceneObject& ZuboAdsCreativeArea(engine::World& world, engine::SceneObject& root, const ZuboAdsLayout& layout) {
  auto& area = world.CreateObject("CreativeArea", &root);
  area.AddRectTransform().Place(layout.creativeAnchor, layout.creativePosition, layout.creativeSize);
  return area;
}

engine::Button& ZuboAdsGameCard(engine::World& world, engine::SceneObject& root, const ZuboAdsLayout& layout,
                                Orvik::Ads::AdsFormatBase& screen) {
  auto& store = world.context().resources();
  auto& icon = MainMenuPlacedImage(world, root, "Icon", nullptr, layout.gameAnchor, layout.iconPosition, layout.iconSize);
  icon.raycastTarget = false;
  auto& nameBox = world.CreateObject("Name", &root);
  nameBox.AddRectTransform().Place(layout.gameAnchor, layout.namePosition, layout.nameSize);
  auto& name = ZuboAdsLabel(world, nameBox, "Label", "", 52, engine::Color::White());
  auto& install = MainMenuButton(world, root, "InstallButton", store.Load<engine::Sprite>("UI/Ads/Install button.png"),
                                 layout.gameAnchor, layout.installPosition, layout.installSize);
  // The name is still empty and the icon has no sprite; the screen reaches both through these
  // pointers.
  screen.iconImage = &icon;
  screen.nameText = &name;
  return install;
}
