#include <gtest/gtest.h>

#include "tween_fixture.hpp"

using engine::Ease;

namespace {

// The frame (1-based, 60 fps, counted from the first update) at which each event happened.
struct Timeline : TweenFixture {
  std::vector<std::pair<std::string, int>> at;
  int frame = 0;
  std::function<void()> At(std::string name) {
    return [this, name] { at.emplace_back(name, frame); };
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      t.Step(1.0 / 60.0);
    }
  }
  float a = 1, b = 1, c = 1;
  engine::Tween Prop(float& p, float to, double d) {
    return tweens.To<float>([&p] { return p; }, [&p](float v) { p = v; }, to, d);
  }
};

using Events = std::vector<std::pair<std::string, int>>;

}  // namespace

// The reveal: callback, wait 0.5, callback, a fade joined by a colour step (0.2),
// a scale joined by a jump (1.0) -> 1.7 s.
TEST_F(Timeline, RevealShapeTakesExactlyOnePointSevenSeconds) {
  auto s = tweens.CreateSequence();
  s.AppendCallback(At("lock"))
      .AppendInterval(0.5)
      .AppendCallback(At("show"))
      .Append(Prop(a, 0, 0.2).OnComplete(At("faded")))
      .Join(Prop(b, 0, 0.2))
      .Append(Prop(c, 0, 1).SetEase(Ease::OutBack))
      .Join(Prop(b, 5, 1).SetEase(Ease::OutBack))
      .OnComplete(At("unlock"));
  EXPECT_NEAR(s.Duration(), 1.7, 1e-12);
  RunFrames(101);
  EXPECT_EQ(at, (Events{{"lock", 1}, {"show", 30}, {"faded", 42}}));
  RunFrames(1);
  EXPECT_EQ(at.back(), (std::pair<std::string, int>{"unlock", 102}));
  EXPECT_EQ(c, 0);
  EXPECT_EQ(b, 5);
  EXPECT_FALSE(s.IsActive());
}

// The next egg: a move joined by three steps (1.5), two callbacks, wait 0.5, two callbacks
// -> 2.0 s; the middle callbacks run at 1.5 s, the last ones at 2.0 s, before completion.
TEST_F(Timeline, NextEggShapeTakesExactlyTwoSeconds) {
  auto s = tweens.CreateSequence();
  s.Append(Prop(a, 0, 1.5).SetEase(Ease::InBack))
      .Join(Prop(b, 0.2f, 1.5).SetEase(Ease::InBack))
      .Join(Prop(c, 0.2f, 1.5).SetEase(Ease::InQuint))
      .Join(Prop(value, 0, 0.5).SetEase(Ease::InCirc))
      .AppendCallback(At("ignore hits"))
      .AppendCallback(At("egg back"))
      .AppendInterval(0.5)
      .AppendCallback(At("item home"))
      .AppendCallback(At("take hits"))
      .OnComplete(At("album on"));
  RunFrames(119);
  EXPECT_EQ(at, (Events{{"ignore hits", 90}, {"egg back", 90}}));
  EXPECT_EQ(a, 0);
  RunFrames(1);
  EXPECT_EQ(at, (Events{{"ignore hits", 90}, {"egg back", 90}, {"item home", 120}, {"take hits", 120},
                        {"album on", 120}}));
}

// Insert places a step at a time regardless of the others; callbacks at the same time run
// in the order they were added, a tween reads its start value when the sequence reaches it.
TEST_F(Timeline, InsertAndJoinPlaceStepsAndStartValuesAreReadOnArrival) {
  auto s = tweens.CreateSequence();
  s.Append(Prop(a, 3, 0.5).SetEase(Ease::Linear))
      .Append(Prop(a, 4, 0.5).SetEase(Ease::Linear))  // starts from 3, the first step's end
      .InsertCallback(0.25, At("quarter"))
      .Insert(0.25, Prop(b, 0, 0.25).SetEase(Ease::Linear))
      .InsertCallback(0.25, At("quarter 2"));
  RunFrames(45);
  EXPECT_EQ(at, (Events{{"quarter", 15}, {"quarter 2", 15}}));
  EXPECT_EQ(b, 0);
  EXPECT_NEAR(a, 3.5, 1e-5);
  RunFrames(15);
  EXPECT_EQ(a, 4);
}

// A large frame crossing several steps runs them all in time order within one update.
TEST_F(Timeline, LongFrameRunsEveryStepItCrossesInOrder) {
  auto s = tweens.CreateSequence();
  s.AppendCallback(At("a")).AppendInterval(0.1).Append(Prop(a, 0, 0.1).OnComplete(At("b"))).AppendCallback(At("c"));
  s.OnComplete(At("done"));
  ++frame;
  t.Step(0.3);
  EXPECT_EQ(at, (Events{{"a", 1}, {"b", 1}, {"c", 1}, {"done", 1}}));
}

TEST_F(Timeline, NestedSequenceAndDelayedStep) {
  auto inner = tweens.CreateSequence();
  inner.AppendInterval(0.25).AppendCallback(At("inner"));
  auto outer = tweens.CreateSequence();
  outer.Append(Prop(a, 0, 0.5).SetDelay(0.25))  // a delay shifts the step's place
      .Append(inner)
      .OnComplete(At("outer"));
  EXPECT_NEAR(outer.Duration(), 1.0, 1e-12);
  RunFrames(60);
  EXPECT_EQ(at, (Events{{"inner", 60}, {"outer", 60}}));
}

TEST_F(Timeline, StepsAfterPlayStartedAndPlayingTweensAreRefused) {
  auto playing = Prop(a, 0, 1);
  RunFrames(1);
  auto s = tweens.CreateSequence();
  s.Append(playing);
  EXPECT_EQ(s.Duration(), 0);
  s.AppendInterval(0.5);
  RunFrames(1);
  s.AppendInterval(1);
  EXPECT_NEAR(s.Duration(), 0.5, 1e-12);
  EXPECT_TRUE(t.logs().Contains("already playing"));
  EXPECT_TRUE(t.logs().Contains("not playing yet"));
}

// A loop boundary belongs to the next loop: its callback at 0 runs on the boundary frame.
TEST_F(Timeline, RestartLoopsRunCallbacksEveryLoop) {
  auto s = tweens.CreateSequence();
  s.AppendCallback(At("start")).AppendInterval(0.5).SetLoops(3);
  s.OnComplete(At("done"));
  RunFrames(90);
  EXPECT_EQ(at, (Events{{"start", 1}, {"start", 30}, {"start", 60}, {"done", 90}}));
}

// The balloon pop: zero-length steps happen at once, a fade joins the instant move, the rise
// follows the fade; the last callback runs 3.7 s after the start.
TEST_F(Timeline, BalloonShapeWithInstantStepsTakesThreePointSevenSeconds) {
  a = 1;  // alpha
  b = 2;  // height
  auto s = tweens.CreateSequence();
  s.Append(Prop(a, 0, 0))
      .AppendCallback(At("no hits"))
      .AppendInterval(0.5)
      .AppendCallback(At("hide pop"))
      .Append(Prop(b, -10, 0))
      .Join(Prop(a, 1, 0.2))
      .Append(Prop(b, 2, 3))
      .AppendCallback(At("hits"));
  RunFrames(1);
  EXPECT_EQ(a, 0);
  RunFrames(29);
  EXPECT_EQ(b, -10);
  RunFrames(12);
  EXPECT_EQ(a, 1);
  EXPECT_LT(b, 2);
  RunFrames(180);
  EXPECT_EQ(at, (Events{{"no hits", 1}, {"hide pop", 30}, {"hits", 222}}));
  EXPECT_EQ(b, 2);
}

TEST_F(Timeline, RealTimeSequenceRunsWhileTheGameIsFrozen) {
  t.app().time().SetTimeScale(0);
  auto s = tweens.CreateSequence();
  s.Append(Prop(a, 0, 0.25)).AppendCallback(At("end card")).SetUpdate(true);
  auto frozen = tweens.CreateSequence();
  frozen.AppendInterval(0.25).AppendCallback(At("game"));
  RunFrames(15);
  EXPECT_EQ(at, (Events{{"end card", 15}}));
  EXPECT_EQ(a, 0);
}
