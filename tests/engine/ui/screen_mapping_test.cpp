#include "engine/ui/screen_mapping.hpp"

#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using engine::ScreenMapping;
using engine::Vec2;

namespace {
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

TEST(ScreenMapping, KnownPointsAndRoundTripsOnEveryShapeOfScreen) {
  using engine::Rect;
  struct Case {
    int w, h;
    Rect canvas_on_screen;    // letterboxed or pillarboxed area
    float world_per_canvas;   // world units per canvas unit
  };
  const Case cases[] = {
      {1920, 1080, {0, 0, 1920, 1080}, 10.0f / 1080},
      {1280, 720, {0, 0, 1280, 720}, 10.0f / 1080},
      {2400, 1080, {240, 0, 1920, 1080}, 10.0f / 1080},     // wider: pillarboxed
      {1080, 1920, {0, 656.25f, 1080, 607.5f}, 10.0f / 1080 * 607.5f / 1920},  // portrait: letterboxed
      {1024, 768, {0, 96, 1024, 576}, 10.0f / 768 * 576 / 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ScreenMapping m(c.w, c.h, 5, {2, -1});
    Rect r = m.canvasScreenRect();
    EXPECT_NEAR(r.x, c.canvas_on_screen.x, 1e-2);
    EXPECT_NEAR(r.y, c.canvas_on_screen.y, 1e-2);
    EXPECT_NEAR(r.width, c.canvas_on_screen.width, 1e-2);
    EXPECT_NEAR(r.height, c.canvas_on_screen.height, 1e-2);
    EXPECT_NEAR(m.worldUnitsPerCanvasUnit(), c.world_per_canvas, 1e-6);
    // The screen's height is 10 world units around the camera.
    ExpectNear(m.WorldToScreen({2, 4}), {c.w / 2.0f, 0});
    ExpectNear(m.WorldToScreen({2, -6}), {c.w / 2.0f, static_cast<float>(c.h)});
    // The canvas's top-left corner is the letterbox's.
    ExpectNear(m.TopLeftCanvasToScreen({0, 0}), r.min());
    ExpectNear(m.TopLeftCanvasToScreen({1920, 1080}), r.max());
    ExpectNear(m.CanvasToWorld({0, 0}), {2, -1});
    for (Vec2 p : {Vec2{0, 0}, Vec2{-960, 540}, Vec2{123.5f, -77}}) {
      ExpectNear(m.ScreenToCanvas(m.CanvasToScreen(p)), p, 1e-2f);
      ExpectNear(m.WorldToCanvas(m.CanvasToWorld(p)), p, 1e-2f);
      ExpectNear(m.ScreenToTopLeftCanvas(m.TopLeftCanvasToScreen(p)), p, 1e-2f);
      Vec2 w{p.x / 100, p.y / 100};
      ExpectNear(m.ScreenToWorld(m.WorldToScreen(w)), w);
      ExpectNear(m.WorldToScreen(m.CanvasToWorld(p)), m.CanvasToScreen(p), 1e-2f);
    }
  }
}

TEST(Canvas, ChildrenLayOutInCanvasUnitsAndMoveInWorldUnits) {
  engine::TestApp t;  // 1920 x 1080
  auto& canvas = ui_scene::MakeCanvas(t);
  auto& item = ui_scene::MakeBox(canvas, "Item", {960, 540}, {100, 100});
  EXPECT_EQ(canvas.rectTransform()->size(), (Vec2{1920, 1080}));
  // 108 canvas units are one world unit on a 16:9 screen: 3 world units up is 324 units.
  item.transform().SetPosition(item.transform().position() + engine::Vec3{0, 3, 0});
  ExpectNear(item.rectTransform()->anchoredPosition(), {0, 324});
  // A world height of -10 is twice the screen's half height below the centre.
  item.transform().SetPosition({item.transform().position().x, -10, 0});
  ExpectNear(item.rectTransform()->anchoredPosition(), {0, -1080});
  ExpectNear(t.ScreenPointOf(item), {960, 540 + 1080});

  // A resized screen refits the canvas; canvas-unit layout stays, world positions follow.
  t.host().width = 1280;
  t.host().height = 720;
  canvas.GetComponent<engine::Canvas>()->Refresh();
  ExpectNear(item.rectTransform()->anchoredPosition(), {0, -1080});
  EXPECT_NEAR(item.transform().position().y, -10, 1e-4);
  ExpectNear(t.ScreenPointOf(item), {640, 360 + 720});
}
