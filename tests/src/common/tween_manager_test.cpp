#include "common/tween_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/app_link.hpp"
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

namespace {

using engine::Color;
using engine::LogLevel;
using engine::SceneObject;
using engine::Tween;
using engine::Vec2;
using engine::Vec3;
using Orvik::Common::TweenManager;

constexpr double kFrame = 1.0 / 60.0;

bool Near(float a, float b) { return std::abs(a - b) < 1e-3f; }
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool Near(Vec3 a, Vec3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
bool Near(Color a, Color b) { return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b) && Near(a.a, b.a); }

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
void RunCases(TweenFacade& f, const std::vector<Case>& cases) {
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

TEST_F(TweenFacade, TheRecordIsLoadedOnceFromTheContent) {
  EXPECT_EQ(&TweenManager::Instance(), &tm);
  EXPECT_EQ(tm.name(), "Tween setting");
  EXPECT_EQ(tm.type(), "TweenManager");
  EXPECT_EQ(t.logs().Count("TweenManager", LogLevel::Error), 0u);
}

TEST(TweenFacadeWithoutRecord, EveryAccessLooksAgainAndLogs) {
  engine::TestApp t;  // no content
  Orvik::Common::AppLink::Scope link{t.app()};
  TweenManager& a = TweenManager::Instance();
  TweenManager::Instance().Preload();
  EXPECT_EQ(&a, &TweenManager::Instance());
  EXPECT_EQ(t.logs().Count("TweenManager: the \"Tween setting\" record is missing from the content", LogLevel::Error),
            3u);
  // The stand-in works all the same.
  auto& o = t.world().CreateObject("O");
  Tween tween = a.TweenScale(o, 2, 0.5);
  t.RunFor(0.5);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(Near(o.transform().localScale(), {2, 2, 2}));
}

TEST_F(TweenFacade, VelocityFormsLastTheDistanceOverTheVelocity) {
  const std::string twelve = "Hello world!";
  RunCases(
      *this,
      {
          {"fill 0.2 to 0.8 at 0.5",
           [](auto& m, auto& on) {
             on.image.fillAmount = 0.2f;
             return m.TweenFillImageVelocity(on.image, 0.8f, 0.5f);
           },
           1.2, nullptr, [](auto& on) { return Near(on.image.fillAmount, 0.8f); }},
          {"fill from a start of 1 to 0.8 at 0.5",
           [](auto& m, auto& on) {
             on.image.fillAmount = 0.2f;
             return m.TweenFillImageVelocity(on.image, 1.0f, 0.8f, 0.5f);
           },
           0.4, [](auto& on) { return on.image.fillAmount == 1.0f; },
           [](auto& on) { return Near(on.image.fillAmount, 0.8f); }},
          {"scale from a start of 2 to 1 at 2",
           [](auto& m, auto& on) { return m.TweenScaleVelocity(on.trans, 2.0f, 1.0f, 2.0f); }, 0.5,
           [](auto& on) { return on.t().localScale() == Vec3(2, 2, 2); },
           [](auto& on) {
             return Near(on.t().localScale(), {1, 1, 1});
           }},
          {"scale from the current x",
           [](auto& m, auto& on) {
             on.t().SetLocalScale({3, 9, 9});
             return m.TweenScaleVelocity(on.trans, 1.0f, 4.0f);
           },
           0.5, nullptr,
           [](auto& on) {
             return Near(on.t().localScale(), {1, 1, 1});
           }},
          {"local move (0, 0, 0) to (3, 4, 0) at 5",
           [](auto& m, auto& on) { return m.TweenMoveVelocity(on.trans, Vec3(3, 4, 0), 5.0f, true); }, 1.0, nullptr,
           [](auto& on) {
             return Near(on.t().localPosition(), {3, 4, 0});
           }},
          {"world move from (10, 0, 0) to (10, 0, 6) at 4",
           [](auto& m, auto& on) { return m.TweenMoveVelocity(on.trans, Vec3(10, 0, 6), 4.0f); }, 1.5, nullptr,
           [](auto& on) {
             return Near(on.t().position(), {10, 0, 6});
           }},
          {"world move from a start",
           [](auto& m, auto& on) { return m.TweenMoveVelocity(on.trans, Vec3(0, 0, 0), Vec3(0, 3, 0), 6.0f); }, 0.5,
           [](auto& on) {
             return Near(on.t().position(), {0, 0, 0});
           },
           [](auto& on) {
             return Near(on.t().position(), {0, 3, 0});
           }},
          {"world x only", [](auto& m, auto& on) { return m.TweenMoveVelocityX(on.trans, 13.0f, 2.0f); }, 1.5, nullptr,
           [](auto& on) {
             return Near(on.t().position(), {13, 0, 0});
           }},
          {"local y from a start",
           [](auto& m, auto& on) { return m.TweenMoveVelocityY(on.trans, -1.0f, 1.0f, 4.0f, true); }, 0.5,
           [](auto& on) {
             return Near(on.t().localPosition(), {0, -1, 0});
           },
           [](auto& on) {
             return Near(on.t().localPosition(), {0, 1, 0});
           }},
          {"local jump over 5 at 10",
           [](auto& m, auto& on) { return m.TweenJumpVelocity(on.trans, Vec3(3, 4, 0), 2.0f, 2, 10.0f, true); }, 0.5,
           nullptr,
           [](auto& on) {
             return Near(on.t().localPosition(), {3, 4, 0});
           }},
          {"anchored position over 50 at 100",
           [](auto& m, auto& on) { return m.TweenMoveAnchorVelocity(on.rect, Vec2(30, 40), 100.0f); }, 0.5, nullptr,
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {30, 40});
           }},
          {"anchored x from a start",
           [](auto& m, auto& on) { return m.TweenMoveAnchorVelocityX(on.rect, 100.0f, 40.0f, 120.0f); }, 0.5,
           [](auto& on) { return on.r().anchoredPosition() == Vec2(100, 0); },
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {40, 0});
           }},
          {"anchored y", [](auto& m, auto& on) { return m.TweenMoveAnchorVelocityY(on.rect, -30.0f, 60.0f); }, 0.5,
           nullptr,
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {0, -30});
           }},
          {"camera size 5 to 8 at 2",
           [](auto& m, auto& on) { return m.TweenOrthoCameraSizeVelocity(on.camera, 8.0f, 2.0f); }, 1.5, nullptr,
           [](auto& on) { return Near(on.camera.orthographicSize, 8); }},
          {"12 letters at 0.05 s each",
           [twelve](auto& m, auto& on) { return m.TweenRunTextVelocity(on.text, twelve, 0.05); }, 0.6, nullptr,
           [twelve](auto& on) { return on.text.text == twelve; }},
          {"a zero distance", [](auto& m, auto& on) { return m.TweenMoveVelocity(on.trans, Vec3(10, 0, 0), 3.0f); }, 0,
           nullptr,
           [](auto& on) {
             return Near(on.t().position(), {10, 0, 0});
           }},
      });
}

TEST_F(TweenFacade, AVelocityThatIsNotPositiveEndsTheTweenAtOnce) {
  Targets on(t.world());
  Tween tween = tm.TweenScaleVelocity(on.trans, 4.0f, 0.0f);
  EXPECT_EQ(tween.Duration(), 0);
  EXPECT_EQ(t.logs().Count("TweenManager: a velocity of 0", LogLevel::Warning), 1u);
  t.Step();
  EXPECT_TRUE(Near(on.t().localScale(), {4, 4, 4}));
  float last = 0;
  tm.TweenFloatVelocity(1, 3, -2, [&](float v) { last = v; });
  t.Step();
  EXPECT_EQ(last, 3);
}

TEST_F(TweenFacade, TimeFormsReachTheirEndAndStartFormsSetTheStartFirst) {
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
  RunCases(
      *this,
      {
          {"fill", [](auto& m, auto& on) { return m.TweenFillImageTime(on.image, 0.25f, 0.5); }, 0.5, nullptr,
           [](auto& on) { return Near(on.image.fillAmount, 0.25f); }},
          {"fill from a start", [](auto& m, auto& on) { return m.TweenFillImageTime(on.image, 0.0f, 0.25f, 0.5); }, 0.5,
           [](auto& on) { return on.image.fillAmount == 0; },
           [](auto& on) { return Near(on.image.fillAmount, 0.25f); }},
          {"image alpha from a start keeps the colour",
           [red](auto& m, auto& on) {
             on.image.color = red;
             return m.TweenChangeAlphaImage(on.image, 0.0f, 1.0f, 0.25);
           },
           0.25, [](auto& on) { return on.image.color == Color(1, 0, 0, 0); },
           [red](auto& on) { return Near(on.image.color, red); }},
          {"image colour from a start",
           [red, blue](auto& m, auto& on) { return m.TweenColorImage(on.image, red, blue, 0.5); }, 0.5,
           [red](auto& on) { return on.image.color == red; }, [blue](auto& on) { return Near(on.image.color, blue); }},
          {"text colour", [blue](auto& m, auto& on) { return m.TweenerColorText(on.text, blue, 0.5); }, 0.5, nullptr,
           [blue](auto& on) { return Near(on.text.color, blue); }},
          {"text alpha from a start",
           [](auto& m, auto& on) { return m.TweenChangeAlphaText(on.text, 1.0f, 0.2f, 0.5); }, 0.5,
           [](auto& on) { return on.text.color.a == 1; }, [](auto& on) { return Near(on.text.color.a, 0.2f); }},
          {"typed text", [](auto& m, auto& on) { return m.TweenRunTextTime(on.text, "<b>Egg</b>!", 0.5); }, 0.5,
           nullptr, [](auto& on) { return on.text.text == "<b>Egg</b>!"; }},
          {"canvas group from a start",
           [](auto& m, auto& on) { return m.TweenChangeAlphaCanvasGroup(on.group, 0.0f, 1.0f, 0.5); }, 0.5,
           [](auto& on) { return on.group.alpha == 0; }, [](auto& on) { return Near(on.group.alpha, 1); }},
          {"sprite alpha", [](auto& m, auto& on) { return m.TweenChangeAlphaSpriteRend(on.sprite, 0.5f, 0.5); }, 0.5,
           nullptr,
           [](auto& on) {
             return Near(on.sprite.color, {1, 1, 1, 0.5f});
           }},
          {"sprite colour from a start",
           [red, blue](auto& m, auto& on) { return m.TweenColorSpriteRend(on.sprite, red, blue, 0.5); }, 0.5,
           [red](auto& on) { return on.sprite.color == red; },
           [blue](auto& on) { return Near(on.sprite.color, blue); }},
          {"scale vector from a start",
           [](auto& m, auto& on) { return m.TweenScaleTime(on.trans, Vec3(0, 0, 0), Vec3(1, 2, 3), 0.5); }, 0.5,
           [](auto& on) { return on.t().localScale() == Vec3(0, 0, 0); },
           [](auto& on) {
             return Near(on.t().localScale(), {1, 2, 3});
           }},
          {"scale y keeps x and z",
           [](auto& m, auto& on) {
             on.t().SetLocalScale({2, 1, 3});
             return m.TweenScaleY(on.trans, 0.0f, 4.0f, 0.5);
           },
           0.5, [](auto& on) { return on.t().localScale() == Vec3(2, 0, 3); },
           [](auto& on) {
             return Near(on.t().localScale(), {2, 4, 3});
           }},
          {"uniform scale", [](auto& m, auto& on) { return m.TweenScale(on.trans, 2.0f, 0.5); }, 0.5, nullptr,
           [](auto& on) {
             return Near(on.t().localScale(), {2, 2, 2});
           }},
          {"size from a start",
           [](auto& m, auto& on) { return m.TweenSizeDelta(on.rect, Vec2(10, 10), Vec2(200, 100), 0.5); }, 0.5,
           [](auto& on) { return on.r().sizeDelta() == Vec2(10, 10); },
           [](auto& on) {
             return Near(on.r().sizeDelta(), {200, 100});
           }},
          {"size y keeps x",
           [](auto& m, auto& on) {
             on.r().SetSizeDelta({70, 0});
             return m.TweenSizeDeltaY(on.rect, 90.0f, 0.5);
           },
           0.5, nullptr,
           [](auto& on) {
             return Near(on.r().sizeDelta(), {70, 90});
           }},
          {"local move", [](auto& m, auto& on) { return m.TweenMoveTime(on.trans, Vec3(1, 2, 0), 0.5, true); }, 0.5,
           nullptr,
           [](auto& on) {
             return Near(on.t().localPosition(), {1, 2, 0});
           }},
          {"world move from a start",
           [](auto& m, auto& on) { return m.TweenMoveTime(on.trans, Vec3(0, 0, 0), Vec3(1, 2, 0), 0.5); }, 0.5,
           [](auto& on) {
             return Near(on.t().localPosition(), {-10, 0, 0});
           },
           [](auto& on) {
             return Near(on.t().position(), {1, 2, 0});
           }},
          {"world jump from a start",
           [](auto& m, auto& on) { return m.TweenJumpTime(on.trans, Vec3(0, 0, 0), Vec3(4, 0, 0), 2.0f, 3, 0.5); }, 0.5,
           [](auto& on) {
             return Near(on.t().position(), {0, 0, 0});
           },
           [](auto& on) {
             return Near(on.t().position(), {4, 0, 0});
           }},
          {"local rotation from a start the shortest way",
           [](auto& m, auto& on) {
             return m.TweenRotate(on.trans, Vec3(0, 0, 350), Vec3(0, 0, 10), 0.5, engine::RotateMode::Fast, true);
           },
           0.5, [](auto& on) { return on.t().localEulerAngles() == Vec3(0, 0, 350); },
           [](auto& on) {
             return Near(on.t().localEulerAngles(), {0, 0, 370});
           }},
          {"world rotation beyond 360",
           [](auto& m, auto& on) {
             return m.TweenRotate(on.trans, Vec3(0, 0, 720), 0.5, engine::RotateMode::FastBeyond360);
           },
           0.5, nullptr, [](auto& on) { return Near(on.t().eulerAngles().z, 720); }},
          {"shake comes back", [](auto& m, auto& on) { return m.TweenShake(on.trans, 0.5, 2.0f); }, 0.5, nullptr,
           [](auto& on) {
             return Near(on.t().localPosition(), {0, 0, 0});
           }},
          {"anchored position from a start",
           [](auto& m, auto& on) { return m.TweenMoveAnchorTime(on.rect, Vec2(5, 5), Vec2(50, 60), 0.5); }, 0.5,
           [](auto& on) { return on.r().anchoredPosition() == Vec2(5, 5); },
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {50, 60});
           }},
          {"anchored x keeps y",
           [](auto& m, auto& on) {
             on.r().SetAnchoredPosition({0, 7});
             return m.TweenMoveAnchorTimeX(on.rect, 30.0f, 0.5);
           },
           0.5, nullptr,
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {30, 7});
           }},
          {"anchored y from a start keeps x",
           [](auto& m, auto& on) {
             on.r().SetAnchoredPosition({7, 0});
             return m.TweenMoveAnchorTimeY(on.rect, 10.0f, 30.0f, 0.5);
           },
           0.5, [](auto& on) { return on.r().anchoredPosition() == Vec2(7, 10); },
           [](auto& on) {
             return Near(on.r().anchoredPosition(), {7, 30});
           }},
          {"camera size", [](auto& m, auto& on) { return m.TweenOrthoCameraSize(on.camera, 2.0f, 0.5); }, 0.5, nullptr,
           [](auto& on) { return Near(on.camera.orthographicSize, 2); }},
      });
}

TEST_F(TweenFacade, UnscaledTweensRunWhileTheGameIsFrozen) {
  Targets on(t.world());
  auto& other = t.world().CreateObject("Other");
  Tween real = tm.TweenScale(on.trans, 2.0f, 0.5, true);
  Tween game = tm.TweenScale(other, 2.0f, 0.5);
  int realCalls = 0, gameCalls = 0;
  tm.TweenDelay(
      0.5, [&] { ++realCalls; }, true);
  tm.TweenDelay(0.5, [&] { ++gameCalls; });
  t.app().time().SetTimeScale(0);
  t.RunFor(0.5);
  EXPECT_FALSE(real.IsActive());
  EXPECT_TRUE(Near(on.t().localScale(), {2, 2, 2}));
  EXPECT_EQ(realCalls, 1);
  EXPECT_TRUE(game.IsActive());
  EXPECT_EQ(other.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(gameCalls, 0);
  t.app().time().SetTimeScale(1);
  t.RunFor(0.5);
  EXPECT_EQ(gameCalls, 1);
  EXPECT_TRUE(Near(other.transform().localScale(), {2, 2, 2}));
}

TEST_F(TweenFacade, PlainNumbersAndEasedValues) {
  std::vector<float> seen;
  Tween number = tm.TweenFloatTime(0, 10, 0.5, [&](float v) { seen.push_back(v); });
  EXPECT_NEAR(number.Duration(), 0.5, 1e-9);
  t.RunFor(0.5);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 10);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_NEAR(tm.TweenFloatVelocity(4, 1, 2).Duration(), 1.5, 1e-9);  // no callback needed

  struct Eased {
    engine::Ease ease;
    float p, expected;
  };
  for (const Eased& e : {Eased{engine::Ease::Linear, 0.5f, 15}, Eased{engine::Ease::OutQuad, 0.5f, 17.5f},
                         Eased{engine::Ease::InQuad, 0.5f, 12.5f}, Eased{engine::Ease::OutBack, 1, 20},
                         Eased{engine::Ease::InBack, 0, 10}}) {
    SCOPED_TRACE(engine::EaseName(e.ease));
    EXPECT_NEAR(tm.TweenEasedValue(10, 20, e.p, e.ease), e.expected, 1e-4);
  }
  engine::AnimationCurve curve({{0, 0}, {0.5f, 1}, {1, 0}});
  EXPECT_NEAR(tm.TweenEasedValue(10, 20, 0.25f, curve), 15, 1e-4);
  EXPECT_NEAR(tm.TweenEasedValue(10, 20, 1, curve), 10, 1e-4);
  EXPECT_EQ(t.app().tweens().ActiveCount(), 1);  // only the velocity tween; eased values start none
}

TEST_F(TweenFacade, KillsStopWithoutCompleting) {
  Targets on(t.world());
  int completed = 0;
  Tween a = tm.TweenScale(on.trans, 2.0f, 1.0);
  a.OnComplete([&] { ++completed; });
  t.RunFor(0.5);
  const Vec3 halfway = on.t().localScale();
  tm.KillTween(a);
  EXPECT_FALSE(a.IsActive());
  t.RunFor(1);
  EXPECT_EQ(on.t().localScale(), halfway);
  tm.KillTween(a);        // finished: nothing
  tm.KillTween(Tween());  // absent: nothing

  Tween b = tm.TweenFillImageTime(on.image, 0.0f, 1.0);
  Tween c = tm.TweenDelay(1, [&] { ++completed; });
  tm.KillAllTween();
  EXPECT_FALSE(b.IsActive());
  EXPECT_FALSE(c.IsActive());
  t.RunFor(1.5);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(on.image.fillAmount, 1);
}

// The composite animations at their fixed times (frames of 1/60 s).
TEST_F(TweenFacade, CompositeAnimationsKeepTheirTimings) {
  struct Probe {
    double at;  // seconds after the call
    std::function<bool(Targets&)> holds;
  };
  struct Composite {
    const char* name;
    std::function<void(TweenManager&, Targets&, int& done)> start;
    std::vector<Probe> probes;
  };
  const std::vector<Composite> composites = {
      {"ScaleToShow",
       [](auto& m, auto& on, int&) { m.ScaleToShow(on.trans); },
       {{0, [](auto& on) { return on.t().localScale() == Vec3(0, 0, 0); }},
        {0.2, [](auto& on) { return on.t().localScale().x > 1; }},  // OutBack overshoots
        {0.4,
         [](auto& on) {
           return Near(on.t().localScale(), {1, 1, 1});
         }}}},
      {"ScaleToHide",
       [](auto& m, auto& on, int&) { m.ScaleToHide(on.trans); },
       {{0, [](auto& on) { return on.t().localScale() == Vec3(1, 1, 1); }},
        {0.1, [](auto& on) { return on.t().localScale().x > 1; }},  // InBack pulls back first
        {0.4,
         [](auto& on) {
           return Near(on.t().localScale(), {0, 0, 0});
         }}}},
      {"ShakeFail",
       [](auto& m, auto& on, int&) { EXPECT_NEAR(m.ShakeFail(on.trans).Duration(), 0.4, 1e-9); },
       {{0.1,
         [](auto& on) {
           return Near(on.t().localEulerAngles(), {0, 0, 15});
         }},
        {0.3,
         [](auto& on) {
           return Near(on.t().localEulerAngles(), {0, 0, -15});
         }},
        {0.4,
         [](auto& on) {
           return Near(on.t().localEulerAngles(), {0, 0, 0});
         }}}},
      {"ScaleConfirm",
       [](auto& m, auto& on, int& done) { m.ScaleConfirm(on.trans, [&done] { ++done; }); },
       {{0.2,
         [](auto& on) {
           return Near(on.t().localScale(), {1.2f, 1.2f, 1.2f});
         }},
        {0.2833, [](auto& on) { return on.t().localScale().x > 1.0f + 1e-3f; }},
        {0.3,
         [](auto& on) {
           return Near(on.t().localScale(), {1, 1, 1});
         }}}},
      {"JumpTo",
       [](auto& m, auto& on, int&) {
         EXPECT_NEAR(m.JumpTo(on.trans, {20, 0, 0}).Duration(), 0.5, 1e-9);
       },
       {{0.25, [](auto& on) { return on.t().position().y > 2; }},
        {0.5,
         [](auto& on) {
           return Near(on.t().position(), {20, 0, 0});
         }}}},
      {"FallToGroundAnim",
       [](auto& m, auto& on, int& done) {
         m.TweenMoveTime(on.trans, Vec3(0, 5, 0), 1, true).OnComplete([&done] { done += 100; });
         m.FallToGroundAnim(on.trans);
       },
       {{0.1,
         [](auto& on) {
           return Near(on.t().localScale(), {1.1f, 0.9f, 1});
         }},
        {0.2,
         [](auto& on) {
           return Near(on.t().localScale(), {0.9f, 1.1f, 1});
         }},
        {0.25,
         [](auto& on) {
           return Near(on.t().localScale(), {1, 1, 1}) && on.t().localPosition() == Vec3();
         }}}},
  };
  for (const Composite& c : composites) {
    SCOPED_TRACE(c.name);
    Targets on(t.world());
    int done = 0;
    c.start(tm, on, done);
    long frame = 0;
    for (const Probe& p : c.probes) {
      const long due = std::lround(p.at / kFrame);
      for (; frame < due; ++frame) t.Step(kFrame);
      EXPECT_TRUE(p.holds(on)) << "at " << p.at << " s";
    }
    t.RunFor(0.5);
    EXPECT_EQ(done, std::string(c.name) == "ScaleConfirm" ? 1 : 0);
    EXPECT_EQ(t.app().tweens().IsTweening(&on.trans), false);
  }
}

}  // namespace
