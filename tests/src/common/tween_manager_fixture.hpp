#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/app_link.hpp"
#include "common/tween_manager.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/tween/tween_runner.hpp"
#include "engine/ui/animation_curve.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"

// Targets, the fixture and the table runner of the TweenManager tests.
namespace tween_test {

using engine::Color;
using engine::LogLevel;
using engine::SceneObject;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
using Orvik::Common::TweenManager;

inline constexpr double kFrame = 1.0 / 60.0;

inline bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }
inline bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
inline bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
inline bool Near(Color a, Color b) { return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b) && Near(a.a, b.a); }

// Fresh targets for one case: a transform below a parent at (10, 0, 0), so its local and
// world positions differ; a rectangle; graphics; a camera.
struct Targets {
  SceneObject& parent;
  SceneObject& trans;
  SceneObject& rect;
  engine::Image& image;
  engine::Text& text;
  engine::CanvasGroup& group;
  engine::SpriteRenderer& sprite;
  engine::Camera& camera;

  explicit Targets(engine::World& w)
      : parent(w.CreateObject("Parent")),
        trans(w.CreateObject("Trans", &parent)),
        rect(w.CreateObject("Rect")),
        image(w.CreateObject("Image").AddComponent<engine::Image>()),
        text(w.CreateObject("Text").AddComponent<engine::Text>()),
        group(w.CreateObject("Group").AddComponent<engine::CanvasGroup>()),
        sprite(w.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>()),
        camera(w.CreateObject("Camera").AddComponent<engine::Camera>()) {
    parent.transform().SetPosition({10, 0, 0});
    rect.AddRectTransform();
  }
  engine::Transform& t() { return trans.transform(); }
  engine::RectTransform& r() { return *rect.rectTransform(); }
};

struct TweenFacade : ::testing::Test {
  engine::TestApp t{engine::TestApp::Options{KIBLO_CONTENT_DIR, {}}};
  Orvik::Common::AppLink::Scope link{t.app()};
  TweenManager& tm = TweenManager::Instance();
};

// One family member: what it starts, how long it lasts, and the property right after the
// call (start forms set it at once) and at the end.
struct Case {
  const char* name;
  std::function<Tween(TweenManager&, Targets&)> start;
  double seconds;
  std::function<bool(Targets&)> atStart;
  std::function<bool(Targets&)> atEnd;
};

// Runs each case on fresh targets: still running one frame before its length, done with
// the end value at its length.
inline void RunCases(TweenFacade& f, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Targets on(f.t.world());
    Tween tween = c.start(f.tm, on);
    ASSERT_TRUE(tween.IsActive());
    EXPECT_NEAR(tween.Duration(), c.seconds, 1e-5);
    if (c.atStart) {
      EXPECT_TRUE(c.atStart(on)) << "right after the call";
    }
    const long frames = std::lround(c.seconds / kFrame);
    for (long i = 0; i + 1 < frames; ++i) f.t.Step(kFrame);
    if (frames > 0) {
      EXPECT_TRUE(tween.IsActive()) << "one frame before its end";
    }
    f.t.Step(kFrame);
    EXPECT_FALSE(tween.IsActive()) << "at its end";
    EXPECT_TRUE(c.atEnd(on)) << "at its end";
  }
}

}  // namespace tween_test
