/*
 * Runs the delay and repeat routines of DelayCallMaster on a component in a headless app and
 * checks in which frame, and at what game time, their callbacks come. A test starts a routine on
 * the host, moves time on with Step or RunFor, and compares what the callbacks noted. StartRoutine
 * runs a routine up to its first wait, so a call can be noted before a frame is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/delay_call_master.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using Orvik::Common::DelayCallMaster;

struct Host : engine::Component {};

struct Routines : ::testing::Test {
  engine::TestApp t;
  Host& host = t.world().CreateObject("Host").AddComponent<Host>();
  // (argument, game time) of every call.
  std::vector<std::pair<int, double>> calls;
  double now() { return t.app().time().time(); }
  std::function<void(int)> Record() {
    return [this](int i) { calls.emplace_back(i, now()); };
  }
  using Calls = std::vector<std::pair<int, double>>;
};

TEST_F(Routines, WaitAndDoCountsGameOrRealTime) {
  for (bool unscaled : {false, true}) {
    engine::TestApp app;
    auto& h = app.world().CreateObject("Host").AddComponent<Host>();
    app.app().time().SetTimeScale(0.5);
    int done = 0;
    h.StartRoutine(DelayCallMaster::WaitAndDoIE(1, [&] { ++done; }, unscaled));
    h.StartRoutine(DelayCallMaster::WaitAndDoIE(1, nullptr, unscaled));
    app.RunFor(1.5, 4);  // 0.75 s of game time
    EXPECT_EQ(done, unscaled ? 1 : 0) << unscaled;
    // Real time reaches 2 s and game time 0.75 + 0.25 = 1 s, so the scaled wait ends here, while
    // the unscaled one, done in the first run, must not call again.
    app.RunFor(0.5, 4);
    EXPECT_EQ(done, 1) << unscaled;
  }
}

TEST_F(Routines, RepeatCallWithACountStartsAtZeroAtOnce) {
  host.StartRoutine(DelayCallMaster::RepeatCall(0.5f, Record()));
  EXPECT_EQ(calls, (Calls{{0, 0.0}}));
  // Four frames a second give steps of 0.25 s, which a double holds exactly, so the times can be
  // compared for equality.
  t.RunFor(1.5, 4);
  EXPECT_EQ(calls, (Calls{{0, 0.0}, {1, 0.5}, {2, 1.0}, {3, 1.5}}));
}

TEST_F(Routines, RepeatCallWithoutArgumentFirstCallsOneFrameAfterTheStart) {
  std::vector<double> at;
  host.StartRoutine(DelayCallMaster::RepeatCall(1.0f, [&] { at.push_back(now()); }));
  EXPECT_TRUE(at.empty());
  t.Step(0.25);
  EXPECT_EQ(at, (std::vector<double>{0.25}));
  // The rate counts from the first call at 0.25 s, not from the start of the routine.
  t.RunFor(2, 4);
  EXPECT_EQ(at, (std::vector<double>{0.25, 1.25, 2.25}));
}

TEST_F(Routines, RepeatCallTimesCallsThenWaitsOneMoreRateAndEnds) {
  auto handle = host.StartRoutine(DelayCallMaster::RepeatCall(1.0f, 3, Record()));
  t.RunFor(2.75, 4);
  EXPECT_EQ(calls, (Calls{{0, 0.0}, {1, 1.0}, {2, 2.0}}));
  EXPECT_TRUE(handle.running());
  t.Step(0.25);  // 3 s
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(calls.size(), 3u);

  // A count of zero or less ends the routine inside StartRoutine, without a call or a wait.
  for (int none : {0, -2}) {
    auto ended = host.StartRoutine(DelayCallMaster::RepeatCall(1.0f, none, Record()));
    EXPECT_FALSE(ended.running()) << none;
  }
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Routines, RepeatingRoutinesWithoutAnActionGoOnWaiting) {
  auto counted = host.StartRoutine(DelayCallMaster::RepeatCall(1.0f, std::function<void(int)>()));
  auto plain = host.StartRoutine(DelayCallMaster::RepeatCall(1.0f, std::function<void()>()));
  // Two rounds of 1 s: still waiting at 1.5 s and over by 2.5 s, even with nothing to call.
  auto times = host.StartRoutine(DelayCallMaster::RepeatCall(1.0f, 2, nullptr));
  t.RunFor(1.5, 4);
  EXPECT_TRUE(counted.running());
  EXPECT_TRUE(plain.running());
  EXPECT_TRUE(times.running());
  t.RunFor(1, 4);
  EXPECT_FALSE(times.running());
  host.StopRoutine(counted);
  EXPECT_FALSE(counted.running());
}

TEST_F(Routines, WaitForFrameCountsFrames) {
  // Pairs of (frames asked for, steps until the call). Zero and negative counts call inside
  // StartRoutine, so ranAfter is 0 and the loop takes no step.
  for (auto [frames, stepsBefore] : {std::pair{2, 2}, std::pair{1, 1}, std::pair{0, 0}, std::pair{-1, 0}}) {
    int steps = 0, ranAfter = -1;  // ranAfter: in which step (0: inside the start)
    host.StartRoutine(DelayCallMaster::WaitForFrame([&] { ranAfter = steps; }, frames));
    while (ranAfter < 0 && steps < 5) {
      ++steps;
      t.Step();
    }
    EXPECT_EQ(ranAfter, stepsBefore) << frames;
  }
}

// Starts a wait for the end of the frame from its Update and notes its own LateUpdate.
struct EndOfFrameProbe : engine::Component {
  std::vector<std::string> order;
  bool started = false;
  void Update() override {
    if (started) return;
    started = true;
    StartRoutine(DelayCallMaster::WaitForEndOfFrame([this] { order.push_back("end of frame"); }));
    // Noted after the start, so a wait that called back at once would put its entry first.
    order.push_back("update");
  }
  void LateUpdate() override { order.push_back("late update"); }
};

TEST_F(Routines, WaitForEndOfFrameRunsAfterTheFrameIsDrawn) {
  auto& probe = t.world().CreateObject("Probe").AddComponent<EndOfFrameProbe>();
  t.Step();
  EXPECT_EQ(probe.order, (std::vector<std::string>{"update", "late update", "end of frame"}));
}

}  // namespace
