#include <gtest/gtest.h>

#include "engine/testing/test_app.hpp"

namespace {
struct FixedCounter : engine::Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};
}  // namespace

// One frame of a given real length: what game time, real time and the fixed steps make of it.
TEST(Time, GameTimeIsScaledAndClampedAndDrivesTheFixedSteps) {
  struct Case {
    const char* name;
    double realDelta, timeScale;
    double gameDelta;
    int fixedSteps;  // 0.02 s each
  };
  const Case cases[] = {
      {"plain frame", 0.1, 1, 0.1, 5},
      {"doubled", 0.1, 2, 0.2, 10},
      {"long frame clamped to a third of a second", 1.0, 1, 1.0 / 3.0, 16},
      {"scaled past the clamp", 0.25, 2, 1.0 / 3.0, 16},
      {"time scale 0 freezes game time and fixed steps", 0.5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TestApp t;
    auto& counter = t.world().CreateObject("C").AddComponent<FixedCounter>();
    t.Step(0);  // Start runs; fixed steps only reach started components
    engine::Time& time = t.app().time();
    time.SetTimeScale(c.timeScale);
    t.Step(c.realDelta);
    EXPECT_NEAR(time.deltaTime(), c.gameDelta, 1e-12);
    EXPECT_NEAR(time.time(), c.gameDelta, 1e-12);
    EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), c.realDelta);
    EXPECT_DOUBLE_EQ(time.unscaledTime(), c.realDelta);
    EXPECT_EQ(counter.steps, c.fixedSteps);
    EXPECT_EQ(time.frameCount(), 2);
  }
}

// Fixed steps follow accumulated game time, not frames: 0.02 s steps over 1/60 s frames.
TEST(Time, FixedStepsCatchUpWithGameTimeAcrossFrames) {
  engine::TestApp t;
  auto& counter = t.world().CreateObject("C").AddComponent<FixedCounter>();
  t.Step(0);
  std::vector<int> perFrame;
  for (int i = 0; i < 6; ++i) {
    int before = counter.steps;
    t.Step(1.0 / 60.0);
    perFrame.push_back(counter.steps - before);
  }
  EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 1, 1, 1, 1}));
}
