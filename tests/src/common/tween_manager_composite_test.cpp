/*
 * Checks how TweenManager's tweens behave together: unscaled against game time, plain number
 * tweens, killing, and the ready-made animations made of several steps. Each test starts tweens
 * through the facade, moves the application forward by a set time, and reads the result from the
 * target objects. The animations are driven by a table of probes, each naming a time and a
 * condition that must hold then.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tween_manager_fixture.hpp"

namespace {

using namespace tween_test;

TEST_F(TweenFacade, UnscaledTweensRunWhileTheGameIsFrozen) {
  Targets on(t.world());
  auto& other = t.world().CreateObject("Other");
  Tween real = tm.TweenScale(on.trans, 2.0f, 0.5, true);
  Tween game = tm.TweenScale(other, 2.0f, 0.5);
  int realCalls = 0, gameCalls = 0;
  tm.TweenDelay(
      0.5, [&] { ++realCalls; }, true);
  tm.TweenDelay(0.5, [&] { ++gameCalls; });
  // Time is frozen after the tweens have started, so the choice of clock must hold for each tween
  // while it runs. The game-time ones keep their place and finish once the scale is back at 1.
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
  // Compared exactly, because the last call must deliver the end value itself and not one close to
  // it.
  EXPECT_EQ(seen.back(), 10);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // The duration is the distance over the speed: from 4 to 1 at 2 per second takes 1.5 s, also
  // when counting down.
  EXPECT_NEAR(tm.TweenFloatVelocity(4, 1, 2).Duration(), 1.5, 1e-9);  // no callback needed

  struct Eased {
    engine::Ease ease;
    float p, expected;
  };
  // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and 10 + 0.75 * 10 gives 17.5. InQuad is 0.25 there,
  // giving 12.5.
  for (const Eased& e : {Eased{engine::Ease::Linear, 0.5f, 15}, Eased{engine::Ease::OutQuad, 0.5f, 17.5f},
                         Eased{engine::Ease::InQuad, 0.5f, 12.5f}, Eased{engine::Ease::OutBack, 1, 20},
                         Eased{engine::Ease::InBack, 0, 10}}) {
    SCOPED_TRACE(engine::EaseName(e.ease));
    EXPECT_NEAR(tm.TweenEasedValue(10, 20, e.p, e.ease), e.expected, 1e-4);
  }
  engine::AnimationCurve curve({{0, 0}, {0.5f, 1}, {1, 0}});
  EXPECT_NEAR(tm.TweenEasedValue(10, 20, 0.25f, curve), 15, 1e-4);
  // The curve comes back to 0 at its end, so full progress gives the start value again.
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
  // A killed tween leaves its target where it was, neither completed nor put back.
  EXPECT_EQ(on.t().localScale(), halfway);
  tm.KillTween(a);        // finished: nothing
  tm.KillTween(Tween());  // absent: nothing

  Tween b = tm.TweenFillImageTime(on.image, 0.0f, 1.0);
  Tween c = tm.TweenDelay(1, [&] { ++completed; });
  tm.KillAllTween();
  EXPECT_FALSE(b.IsActive());
  EXPECT_FALSE(c.IsActive());
  t.RunFor(1.5);
  // The counter is shared by the first tween's completion and the delay's callback, so it shows
  // that killing runs neither.
  EXPECT_EQ(completed, 0);
  // Killed before a frame ran, so the fill is still at its starting value.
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
    // Sorted by time, because the loop below steps forward and cannot go back for an earlier
    // probe.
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
           // Near compares plain numbers without wrapping, so the angle must read back as -15 and
           // not as 345.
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
         // The object starts at x = 10 in the world because of its parent, so the jump covers 10
         // units.
         EXPECT_NEAR(m.JumpTo(on.trans, {20, 0, 0}).Duration(), 0.5, 1e-9);
       },
       {{0.25, [](auto& on) { return on.t().position().y > 2; }},
        {0.5,
         [](auto& on) {
           return Near(on.t().position(), {20, 0, 0});
         }}}},
      {"FallToGroundAnim",
       [](auto& m, auto& on, int& done) {
         // The move is started first so that the fall has something to stop. If it were completed,
         // done would rise by 100; if it kept running, the local position would leave the origin.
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
      // Rounding absorbs inexact quotients: 0.2833 s comes to 16.998 frames and must count as 17,
      // not 16.
      const long due = std::lround(p.at / kFrame);
      for (; frame < due; ++frame) t.Step(kFrame);
      EXPECT_TRUE(p.holds(on)) << "at " << p.at << " s";
    }
    // The extra half second gives a late or repeated callback time to show up.
    t.RunFor(0.5);
    EXPECT_EQ(done, std::string(c.name) == "ScaleConfirm" ? 1 : 0);
    // No tween may stay registered on the object once its animation is over.
    EXPECT_EQ(t.app().tweens().IsTweening(&on.trans), false);
  }
}

}  // namespace
