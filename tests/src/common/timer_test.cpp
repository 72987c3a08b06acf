/*
 * Checks the countdown timer by moving game time forward by hand and comparing the callbacks it
 * fires. The Countdown fixture puts start, each reported second and done into one list, so a
 * comparison covers their order as well as their number. Start reports its first value inside the
 * call, and later values come as frames run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/timer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using Orvik::Common::Timer;

struct Host : engine::Component {};

struct Countdown : ::testing::Test {
  engine::TestApp t;
  engine::SceneObject& object = t.world().CreateObject("Host");
  // Declared after the application and the object, so the timer is destroyed before the host it
  // points to.
  Timer timer{&object.AddComponent<Host>()};
  std::vector<std::string> heard;
  // Game time of each OnTimeChange, by the value reported.
  std::vector<std::pair<int, double>> changes;
  Countdown() {
    timer.OnStart.Add([this] { heard.push_back("start"); });
    timer.OnTimeChange.Add([this](int s) {
      heard.push_back(std::to_string(s));
      changes.emplace_back(s, t.app().time().unscaledTime());
    });
    timer.OnDone.Add([this] { heard.push_back("done"); });
  }
  using Heard = std::vector<std::string>;
};

struct TimeCase {
  bool unscaled;
  double timeScale;
  bool counts;
};
class CountdownTime : public Countdown, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(CountdownTime, FromThreeOneSecondApartThenDone) {
  const auto c = GetParam();
  t.app().time().SetTimeScale(c.timeScale);
  timer.Start(3, c.unscaled);
  EXPECT_EQ(heard, (Heard{"start", "3"}));
  EXPECT_TRUE(timer.IsRunning);
  // After 2.75 s two full seconds have passed, so 3 has gone down to 1. The next quarter second
  // completes the third one, which reports 0 and then done.
  t.RunFor(2.75, 4);
  EXPECT_EQ(heard, c.counts ? (Heard{"start", "3", "2", "1"}) : (Heard{"start", "3"}));
  EXPECT_EQ(timer.CurrentTime(), c.counts ? 1 : 3);
  t.Step(0.25);
  EXPECT_EQ(heard, c.counts ? (Heard{"start", "3", "2", "1", "0", "done"}) : (Heard{"start", "3"}));
  EXPECT_EQ(timer.IsRunning, !c.counts);
  t.RunFor(2);
  EXPECT_EQ(heard.size(), c.counts ? 6u : 2u);
}

// A time scale of 0 stops a countdown on game time but not one on unscaled time.
INSTANTIATE_TEST_SUITE_P(Cases, CountdownTime,
                         ::testing::Values(TimeCase{false, 1, true}, TimeCase{true, 0, true},
                                           TimeCase{false, 0, false}));

TEST_F(Countdown, APauseHoldsTheNextSecondAndAFullSecondFollowsIt) {
  timer.Start(5);
  t.RunFor(0.5);
  timer.PauseClock = true;
  // The tiny extra keeps rounding from leaving the total just short of one second.
  t.RunFor(0.5 + 1e-9);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].first, 4);  // the second under way is counted
  EXPECT_NEAR(changes[1].second, 1.0, 1e-6);
  t.RunFor(2);
  EXPECT_EQ(timer.CurrentTime(), 4);
  EXPECT_EQ(changes.size(), 2u);
  const double resumed = t.app().time().unscaledTime();
  timer.PauseClock = false;
  // Still a millisecond short of a full second after the pause ended, so nothing may be reported
  // yet. The two frames that follow must bring the 3, at most one frame late.
  t.RunFor(1 - 1e-3);
  EXPECT_EQ(changes.size(), 2u);
  t.RunFor(2.0 / 60);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[2].first, 3);
  EXPECT_GE(changes[2].second - resumed, 1.0 - 1e-6);
  EXPECT_LE(changes[2].second - resumed, 1.0 + 1.0 / 60 + 1e-6);
}

TEST_F(Countdown, StartFromZeroIsDoneInsideTheCall) {
  timer.Start(0);
  EXPECT_EQ(heard, (Heard{"start", "0", "done"}));
  EXPECT_FALSE(timer.IsRunning);
  t.RunFor(2);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(Countdown, StopCallsDoneOnlyWhenAskedAlsoWhenIdle) {
  timer.Stop(true);
  EXPECT_EQ(heard, (Heard{"done"}));
  heard.clear();
  timer.Start(5);
  t.RunFor(1.5);
  timer.Stop(false);
  EXPECT_FALSE(timer.IsRunning);
  EXPECT_EQ(timer.CurrentTime(), 0);
  t.RunFor(6);
  // Stopping sets the time to 0 without reporting it, so neither "0" nor "done" is heard.
  EXPECT_EQ(heard, (Heard{"start", "5", "4"}));
}

TEST_F(Countdown, StartOnARunningTimerRestartsWithoutDone) {
  timer.Start(5);
  t.RunFor(1.5);
  timer.Start(2);
  t.RunFor(3);
  // If the first countdown kept running, its "3" would turn up among the values of the second.
  EXPECT_EQ(heard, (Heard{"start", "5", "4", "start", "2", "1", "0", "done"}));
}

TEST_F(Countdown, RestartFromInsideItsOwnCallbacks) {
  int rounds = 0;
  timer.OnDone.Add([&] {
    if (++rounds < 2) timer.Start(1);
  });
  timer.OnTimeChange.Add([&](int s) {
    // Stop(true) fires done from inside the report of 0. The countdown must notice this when the
    // callback returns, or the second round would end with two "done" entries.
    if (s == 0 && rounds == 1) timer.Stop(true);  // the second round stops itself as it ends
  });
  timer.Start(1);
  t.RunFor(4);
  EXPECT_EQ(heard, (Heard{"start", "1", "0", "done", "start", "1", "0", "done"}));
  EXPECT_FALSE(timer.IsRunning);
}

TEST_F(Countdown, EndsQuietlyWithItsHost) {
  timer.Start(3);
  t.world().Destroy(&object);
  t.RunFor(5);
  EXPECT_EQ(heard, (Heard{"start", "3"}));
  // Losing the host ends the counting without done and without resetting this flag.
  EXPECT_TRUE(timer.IsRunning);
  timer.Start(3);  // no host: nothing starts
  timer.Stop(false);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Countdown, ATimerDestroyedWhileCountingLeavesNothingBehind) {
  int changesAfter = 0;
  {
    Timer shortLived(&object.AddComponent<Host>());
    shortLived.OnTimeChange.Add([&](int) { ++changesAfter; });
    shortLived.Start(3);
    // Start has already reported 3 inside the call, so the counter is cleared to see just what
    // comes after the timer's end. The host component stays alive, so destroying the timer itself
    // has to stop the counting.
    changesAfter = 0;
  }
  t.RunFor(4);
  EXPECT_EQ(changesAfter, 0);
}

}  // namespace
