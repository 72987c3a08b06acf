/*
 * Covers the ways a tween or sequence can end early: killed through its handle, by target or all
 * at once, by its target's destruction, from inside a callback, or by an exception. Each test
 * starts tweens on the shared fixture, advances whole frames of 1/60 s, then checks the animated
 * values, the names that Mark recorded, the handles and the log. The order of the recorded names
 * matters as much as their presence, since completing a sequence must still run its remaining
 * steps in order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/scene_object.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "tween_fixture.hpp"

using engine::Ease;
using engine::Vec3;

TEST_F(TweenFixture, KillAllWithoutCompletingLeavesValuesWhereTheyAre) {
  float other = 0;
  ValueTo(1, 1.0).SetEase(Ease::Linear).OnComplete(Mark("a"));
  auto s = tweens.CreateSequence();
  s.AppendInterval(0.5).AppendCallback(Mark("step")).OnComplete(Mark("s"));
  tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1.0).SetEase(Ease::Linear);
  // After 15 frames, 0.25 s, both linear tweens stand at 0.25 and the sequence is still in its 0.5
  // s wait, so none of the callbacks is due yet.
  Frames(15);
  tweens.KillAll(false);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // Runs past every original end time, so a tween that survived the kill would change a value or
  // record an event.
  Frames(60);
  EXPECT_NEAR(value, 0.25, 1e-5);
  EXPECT_NEAR(other, 0.25, 1e-5);
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenFixture, KillWithCompletingJumpsToTheEndAndRunsWhatIsDue) {
  auto tw = ValueTo(1, 1.0).OnComplete(Mark("tween"));
  float b = 0;
  auto s = tweens.CreateSequence();
  s.AppendCallback(Mark("first"))
      .AppendInterval(1)
      .AppendCallback(Mark("last"))
      .Append(tweens.To<float>([&] { return b; }, [&](float v) { b = v; }, 2, 1))
      .OnComplete(Mark("sequence"));
  // Six frames reach only the callback at 0. "last" is due at 1 s and the tween of b starts after
  // it, so both must come from the completing kill.
  Frames(6);
  tw.Kill(true);
  s.Kill(true);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "tween", "last", "sequence"}));
  // A tween that has not moved yet completes too, from its current value.
  value = 3;
  // No frame runs before the kill, so the 5 s delay is still pending; completing skips it and
  // takes the value from 3 to 7.
  ValueTo(7, 1).SetDelay(5).OnComplete(Mark("fresh"));
  tweens.KillAll(true);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(events.back(), "fresh");
}

TEST_F(TweenFixture, KillByTargetAndIsTweening) {
  auto& a = t.world().CreateObject("A");
  auto& b = t.world().CreateObject("B");
  auto ta = engine::MoveTo(a, Vec3(1, 0, 0), 1);
  engine::ScaleTo(a, 2.0f, 1);
  auto tb = engine::MoveTo(b, Vec3(1, 0, 0), 1);
  EXPECT_TRUE(tweens.IsTweening(&a));
  // The shortcuts register the object itself as target, so its move and its scale both count here
  // while the move of b goes on.
  EXPECT_EQ(tweens.KillTarget(&a), 2);
  EXPECT_FALSE(tweens.IsTweening(&a));
  EXPECT_FALSE(ta.IsActive());
  EXPECT_TRUE(tb.IsActive());
  Frames(60);
  // Exact equality holds because no frame ran between starting the move and killing it.
  EXPECT_EQ(a.transform().position(), Vec3());
  EXPECT_EQ(b.transform().position(), Vec3(1, 0, 0));
}

TEST_F(TweenFixture, DestroyedTargetStopsTheTweenQuietly) {
  auto& obj = t.world().CreateObject("Item");
  auto tw = engine::MoveTo(obj, Vec3(3, 0, 0), 1).OnComplete(Mark("done")).OnUpdate(Mark("update"));
  auto s = tweens.CreateSequence();
  s.Append(engine::ScaleTo(obj, 0.0f, 1)).AppendCallback(Mark("step")).OnComplete(Mark("sequence"));
  auto& watcher = t.world().CreateObject("Watcher");
  // This tween animates the fixture's value, not the watcher, so only the target link can tie its
  // life to that object.
  auto on_target = ValueTo(1, 1).SetTarget(&watcher).OnComplete(Mark("watcher"));
  Frames(10);
  // Drops the "update" marks of the first ten frames, so whatever is recorded from here on
  // happened after the destruction.
  events.clear();
  t.world().DestroyImmediate(&obj);
  t.world().Destroy(&watcher);  // deferred: gone at the end of the next frame
  // Long enough for all the one-second tweens to have finished, so missing completion marks mean
  // they were stopped and not merely late.
  Frames(60);
  EXPECT_EQ(events, (std::vector<std::string>{}));
  EXPECT_FALSE(tw.IsActive());
  // Losing the target of one step ends the whole sequence, without running its later callback or
  // its completion.
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(on_target.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(t.logs().Count("Tween"), 0u);
}

TEST_F(TweenFixture, CallbacksMayKillThemselvesOthersOrEverything) {
  // Declared before it is assigned, so that the lambda can refer to the handle of the tween it
  // belongs to.
  engine::Tween self;
  self = ValueTo(1, 0.1).OnUpdate([&] { self.Kill(); });
  float b = 0;
  auto other = tweens.To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 1);
  auto killer = tweens.CreateSequence();
  killer.AppendInterval(0.5).AppendCallback(Mark("killing")).AppendCallback([&] { tweens.KillAll(false); });
  killer.AppendCallback(Mark("after its own kill"));
  auto completer = tweens.CreateSequence();
  // Lasts two frames, so all of this happens on the second. The completing kill brings b to 1,
  // then the killer records "killing" and kills everything, itself included, so its last step does
  // not run.
  completer.AppendInterval(1.0 / 30).OnComplete([&] {
    tweens.KillAll(true);  // completes the killer, whose step kills everything again
    ValueTo(9, 0.1);       // made after the kill: lives on
  });
  Frames(1);
  EXPECT_FALSE(self.IsActive());
  Frames(1);
  EXPECT_FALSE(other.IsActive());
  EXPECT_FALSE(killer.IsActive());
  EXPECT_EQ(b, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"killing"}));
  // The one left is the tween to 9 made after the kill; its 0.1 s are the six frames below.
  EXPECT_EQ(tweens.ActiveCount(), 1);
  Frames(6);
  EXPECT_EQ(value, 9);
}

TEST_F(TweenFixture, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  // A throwing update callback does not stop its tween: it throws on each of the six frames,
  // giving six log lines, and the tween still completes.
  ValueTo(1, 0.1).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete(Mark("done"));
  // Throws an int, which is no std::exception and has no message, so the log can only call it
  // unknown.
  tweens.DelayedCall(0.05, [] { throw 7; });
  Frames(6);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"done"}));
  EXPECT_EQ(t.logs().Count("boom", engine::LogLevel::Error), 6u);
  EXPECT_EQ(t.logs().Count("unknown exception", engine::LogLevel::Error), 1u);
}

namespace {
// The qualified name of this type is part of the log text expected below, so renaming or moving it
// breaks that test.
struct Panel : engine::Component {};
}  // namespace

// Errors name what the tween animates: its own target, or else the nearest one of the
// sequences holding it.
TEST_F(TweenFixture, ErrorLinesNameTheTweensTarget) {
  auto& panel = t.world().CreateObject("Canvas").CreateChild("Panel").AddComponent<Panel>();
  auto boom = [] { throw std::runtime_error("boom"); };
  // Targeting a component logs the object's path and the component's type; targeting the object,
  // as the next line does, logs the path alone.
  ValueTo(1, 0.05, &panel).OnComplete(boom);
  ValueTo(1, 0.05, &panel.object()).OnComplete(boom);
  auto s = tweens.CreateSequence();
  s.AppendCallback(boom).SetTarget(&panel);
  tweens.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1, 1, &panel);
  ValueTo(1, 0.05).OnComplete(boom);
  Frames(4);
  const std::string component = "Tween of Canvas/Panel ((anonymous namespace)::Panel)";
  EXPECT_EQ(t.logs().Count(component + ": a completion callback threw: boom", engine::LogLevel::Error), 1u);
  EXPECT_EQ(t.logs().Count("Tween of Canvas/Panel: a completion callback threw: boom", engine::LogLevel::Error), 1u);
  EXPECT_EQ(t.logs().Count(component + ": a sequence callback threw: boom", engine::LogLevel::Error), 1u);
  EXPECT_EQ(t.logs().Count(component + " stopped: its value could not be set: gone", engine::LogLevel::Error), 1u);
  // Only the tween without a target matches, since the other lines have "Tween of" at this place.
  EXPECT_EQ(t.logs().Count("Tween: a completion callback threw: boom", engine::LogLevel::Error), 1u);
}

TEST_F(TweenFixture, ThrowingSetterStopsItsTweenWithAnError) {
  // Unlike a throwing callback, a throwing setter ends its tween on the first failure, so six
  // frames log a single error.
  auto bad = tweens.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("gone"); }, 1, 1);
  ValueTo(1, 0.1);
  Frames(6);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(value, 1);
  EXPECT_EQ(t.logs().Count("gone", engine::LogLevel::Error), 1u);
}

TEST_F(TweenFixture, HandlesOutliveTheirTweens) {
  // With zero duration it completes on the first frame, leaving a handle to a finished tween.
  auto tw = ValueTo(1, 0);
  Frames(1);
  EXPECT_FALSE(tw.IsActive());
  // Calls on a finished tween do nothing, so not even a completing kill runs the callback added
  // here.
  tw.SetEase(Ease::InBack).SetDelay(1).OnComplete(Mark("x")).Kill(true);
  tw.Kill();
  EXPECT_EQ(tw.Duration(), 0);
  // A default-made handle refers to no sequence and accepts the same calls without effect.
  engine::Sequence none;
  none.Append(tw).AppendCallback(Mark("y")).Kill();
  Frames(2);
  EXPECT_TRUE(events.empty());
}
