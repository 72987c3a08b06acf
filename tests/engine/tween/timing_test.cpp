/*
 * Drives tweens one frame at a time at 60 frames per second and checks value, callbacks and handle
 * state at exact frames. Durations turn into frame counts, so 0.5 s is 30 calls of Step. Tweens
 * read and write the fixture's value through its getter and setter, and callbacks made by Mark
 * leave their order in events.
 */
#include <gtest/gtest.h>

#include "tween_fixture.hpp"

using engine::Ease;
using engine::LoopType;

TEST_F(TweenFixture, StartsAtTheNextUpdateAndCompletesOnTheFrameItsLengthIsReached) {
  auto tw = ValueTo(1, 0.5).SetEase(Ease::Linear).OnComplete(Mark("done"));
  EXPECT_EQ(value, 0);  // nothing moves before the next update
  Frames(1);
  EXPECT_NEAR(value, 1.0 / 30.0, 1e-6);
  Frames(28);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(tw.IsActive());
  Frames(1);  // frame 30: exactly 0.5 s
  EXPECT_EQ(value, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenFixture, ZeroDurationCompletesAtTheNextUpdate) {
  value = 5;
  auto tw = ValueTo(0, 0).OnComplete(Mark("done"));
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(tw.IsActive());
  Frames(1);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"done"}));
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenFixture, DefaultEaseIsOutQuadAndStartValueIsReadWhenTheDelayEnds) {
  // Delay and tween overlap nothing: frames 1 to 30 are delay, so frame 60 is 0.5 s into the move,
  // at 0.5 + 0.5 * 0.75 = 0.875.
  ValueTo(1, 1.0).SetDelay(0.5);
  Frames(15);
  value = 0.5f;  // changed during the delay: the tween starts from here
  Frames(15 + 30);
  EXPECT_NEAR(value, 0.5 + 0.5 * 0.75, 1e-5);  // OutQuad(0.5) = 0.75
  Frames(30);
  EXPECT_EQ(value, 1);
}

TEST_F(TweenFixture, RealTimeTweenRunsAtTimeScaleZeroWhileGameTimeFreezes) {
  float real = 0;
  tweens.To<float>([&] { return real; }, [&](float v) { real = v; }, 1, 1.0).SetEase(Ease::Linear).SetUpdate(true);
  ValueTo(1, 1.0).SetEase(Ease::Linear);
  t.app().time().SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(real, 0.5, 1e-5);
  EXPECT_EQ(value, 0);
  t.app().time().SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(real, 1);
  EXPECT_NEAR(value, 0.5, 1e-5);
}

TEST_F(TweenFixture, LoopsRestartAndYoyo) {
  struct Case {
    LoopType type;
    float at_half_of_second_loop;
    float at_end;
  } cases[] = {{LoopType::Restart, 0.5f, 1.0f}, {LoopType::Yoyo, 0.5f, 0.0f}};
  for (auto& c : cases) {
    // The Restart case leaves value at 1, and a tween starts from the current value, so without
    // this reset the Yoyo case would run from 1 to 1.
    value = 0;
    int completions = 0;
    ValueTo(1, 0.5).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completions; });
    // Frame 45 is halfway through the second loop, where both types read 0.5; the end value tells
    // them apart.
    Frames(30 + 15);
    EXPECT_NEAR(value, c.at_half_of_second_loop, 1e-5);
    Frames(14);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(value, c.at_end);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenFixture, PauseHoldsAndPlayResumes) {
  auto tw = ValueTo(1, 1.0).SetEase(Ease::Linear);
  Frames(30);
  tw.Pause();
  Frames(30);
  EXPECT_NEAR(value, 0.5, 1e-5);
  EXPECT_FALSE(tw.IsPlaying());
  tw.Play();
  Frames(30);
  EXPECT_EQ(value, 1);
}

TEST_F(TweenFixture, DelayedCallRunsOnceAfterItsDelayInGameOrRealTime) {
  tweens.DelayedCall(0.5, Mark("game"));
  tweens.DelayedCall(0.5, Mark("real"), true);
  // At half speed 30 frames are 0.5 s of real time but 0.25 s of game time, so the real-time call
  // comes first.
  t.app().time().SetTimeScale(0.5);
  Frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"real"}));
  Frames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"real", "game"}));
  Frames(60);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(TweenFixture, UpdateCallbackRunsAfterEachMove) {
  int updates = 0;
  ValueTo(1, 0.1).OnUpdate([&] { ++updates; });
  Frames(10);
  // 0.1 s is 6 frames; the completing frame counts, the 4 after it do not.
  EXPECT_EQ(updates, 6);
}
