/*
 * Builds draw lists from small scenes and checks what a renderer would be given: the order of
 * items, their final colours and their screen rectangles. The scenes come from the ui_scene
 * helpers, which place boxes by their centre from the canvas's top-left corner. DrawList::Build
 * reads the world as it stands, so state that components update during a frame needs a Step before
 * it.
 */
#include "engine/ui/draw_list.hpp"

#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using engine::DrawList;
using engine::Vec2;
using namespace ui_scene;

namespace {
std::vector<std::string> Names(const DrawList& l) {
  std::vector<std::string> out;
  for (auto& i : l.items) out.push_back(i.object->name());
  return out;
}
void ExpectRect(engine::Rect a, engine::Rect b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.width, b.width, 1e-3);
  EXPECT_NEAR(a.height, b.height, 1e-3);
}
std::shared_ptr<engine::Sprite> Pixels(int w, int h) {
  return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(w, h), {0.5f, 0.5f}, 100);
}
}  // namespace

TEST(DrawList, CanvasesBySortOrderThenHierarchyAndSpritesBySortingOrder) {
  engine::TestApp t;
  // Made before the others, so it can only come late in the list if sort order outranks creation
  // order.
  auto& top = MakeCanvas(t, "Top", 5);
  MakeImage(top, "TopImage", {100, 100}, {10, 10});
  auto& a = MakeCanvas(t, "A", 0);
  auto& panel = MakeImage(a, "Panel", {500, 500}, {400, 400}).object();
  MakeImage(panel, "InPanel", {0, 0}, {10, 10});
  MakeImage(a, "AfterPanel", {100, 100}, {10, 10});
  auto& hidden = MakeImage(a, "Hidden", {100, 100}, {10, 10});
  hidden.object().SetActive(false);
  auto& disabled = MakeImage(a, "Disabled", {100, 100}, {10, 10});
  disabled.SetEnabled(false);
  // Same sort order as A, so the tie falls back to the order of creation and the whole of A is
  // drawn before B.
  auto& b = MakeCanvas(t, "B", 0);
  MakeImage(b, "BImage", {100, 100}, {10, 10});
  auto sprite = Pixels(10, 10);
  auto add_sprite = [&](const char* name, int order) {
    auto& s = t.world().CreateObject(name).AddComponent<engine::SpriteRenderer>();
    s.sprite = sprite;
    s.sortingOrder = order;
  };
  add_sprite("SpriteOver", 7);
  add_sprite("SpriteUnder", 0);
  add_sprite("SpriteMiddle", 5);
  // At an equal order sprites go under canvases: SpriteUnder (0) precedes A and B, and
  // SpriteMiddle (5) precedes Top (5). Hidden and Disabled give no item at all.
  EXPECT_EQ(Names(DrawList::Build(t.world())),
            (std::vector<std::string>{"SpriteUnder", "Panel", "InPanel", "AfterPanel", "BImage", "SpriteMiddle",
                                      "TopImage", "SpriteOver"}));
}

TEST(DrawList, AlphaMultipliesThroughCanvasGroupsAndButtonTints) {
  engine::TestApp t;
  auto& canvas = MakeCanvas(t);
  auto& outer = MakeBox(canvas, "Outer", {960, 540}, {1920, 1080});
  outer.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  auto& inner = outer.CreateChild("Inner");
  // Stretching keeps Inner as big as the canvas, which MakeBox needs for its centre coordinates to
  // hold.
  inner.AddRectTransform().Stretch();
  inner.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  auto& img = MakeImage(inner, "Img", {960, 540}, {10, 10});
  img.color = {1, 0, 0, 0.8f};
  auto& fresh = inner.CreateChild("Fresh");
  fresh.AddRectTransform().Stretch();
  fresh.AddComponent<engine::CanvasGroup>().ignoreParentGroups = true;
  auto& own = MakeImage(fresh, "Own", {960, 540}, {10, 10});
  auto& off = MakeImage(canvas, "Off", {960, 540}, {10, 10});
  auto& button = off.object().AddComponent<engine::Button>();
  button.interactable = false;
  t.Step();  // the button's look catches up before drawing

  auto list = DrawList::Build(t.world());
  struct Expect {
    const engine::SceneObject* object;
    float alpha;
  };
  // Img is 0.8 * 0.5 * 0.5 = 0.2. Own sits under the same two groups, but the group on Fresh cuts
  // them off, so it stays at 1. Off has no group above it and shows the button's disabled tint
  // alone.
  for (auto [object, alpha] : {Expect{&img.object(), 0.2f}, Expect{&own.object(), 1.0f},
                               Expect{&off.object(), button.disabledColor.a}}) {
    ASSERT_NE(list.Find(*object), nullptr) << object->name();
    EXPECT_NEAR(list.Find(*object)->color.a, alpha, 1e-5) << object->name();
  }
  // Group alpha leaves the colour channels as they are: red stays 1 although alpha has dropped to
  // 0.2.
  EXPECT_NEAR(list.Find(img.object())->color.r, 1, 1e-6);
  EXPECT_NEAR(list.Find(off.object())->color.r, button.disabledColor.r, 1e-6);
}

TEST(DrawList, ScreenRectanglesRotationFillAndText) {
  engine::TestApp t;
  t.host().width = 2400;  // pillarboxed by 240 pixels on each side
  // At this height one canvas unit is one pixel, so the sizes below carry over unchanged and only
  // x shifts by 240.
  t.host().height = 1080;
  auto& canvas = MakeCanvas(t);
  auto& plain = MakeImage(canvas, "Plain", {960, 540}, {200, 100});
  auto& turned = MakeImage(canvas, "Turned", {100, 100}, {200, 100});
  turned.transform().SetLocalEulerAngles({0, 0, 90});
  auto& filled = MakeImage(canvas, "Filled", {960, 540}, {200, 100});
  filled.sprite = Pixels(40, 20);
  filled.type = engine::ImageType::Filled;
  filled.fillMethod = engine::FillMethod::Horizontal;
  filled.fillAmount = 0.25f;
  auto& radial = MakeImage(canvas, "Radial", {960, 540}, {200, 100});
  radial.type = engine::ImageType::Filled;
  radial.fillAmount = 0.5f;
  auto& label = MakeBox(canvas, "Label", {960, 540}, {400, 60}).AddComponent<engine::Text>();
  label.text = "Pop It";
  label.fontSize = 50;

  auto list = DrawList::Build(t.world());
  auto rect_of = [&](const engine::Component& c) { return list.Find(c.object())->dest; };
  // Left edge 960 - 100 = 860 plus the 240 bar; top edge 540 - 50 = 490.
  ExpectRect(rect_of(plain), {240 + 860, 490, 200, 100});
  EXPECT_NEAR(list.Find(turned.object())->angle, -90, 1e-3);  // counter-clockwise on screen
  engine::Rect r = rect_of(turned);
  EXPECT_NEAR(r.x + r.width / 2, 240 + 100, 1e-3);
  // The rectangle stays unrotated, 200 wide about the same centre; the turn is carried by angle
  // and corners. The top-left corner starts 100 left of and 50 above the centre and ends 50 left
  // of and 100 below it, at (240 + 50, 200).
  EXPECT_NEAR(r.width, 200, 1e-3);
  EXPECT_NEAR(list.Find(turned.object())->corners[0].x, 240 + 50, 1e-3);  // the top-left corner turned to the lower left
  EXPECT_NEAR(list.Find(turned.object())->corners[0].y, 200, 1e-3);
  // A horizontal fill is cut out of both rectangles by the same share: 200 * 0.25 = 50 on screen
  // and 40 * 0.25 = 10 in the sprite. The item therefore reports no fill method, while a radial
  // fill, which no smaller rectangle can express, is passed on with its amount.
  ExpectRect(rect_of(filled), {240 + 860, 490, 50, 100});
  ExpectRect(list.Find(filled.object())->sourceRect, {0, 0, 10, 20});
  EXPECT_EQ(list.Find(filled.object())->fill.method, engine::FillMethod::None);
  EXPECT_EQ(list.Find(radial.object())->fill.method, engine::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(list.Find(radial.object())->fill.amount, 0.5f);
  const auto* text = list.Find(label.object());
  EXPECT_EQ(text->kind, engine::DrawKind::Text);
  EXPECT_EQ(text->text, "Pop It");
  EXPECT_NEAR(text->fontPixels, 50, 1e-3);
}
