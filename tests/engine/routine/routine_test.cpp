/*
 * Drives coroutine routines through a TestApp whose frames are advanced by hand, and checks in
 * which frame a wait resumes and what ends a routine early. A test starts a routine on a host
 * component, which runs it up to its first co_await, then steps the app and compares a shared log
 * or a counter with what should have happened. Lambda routines read their captures through the
 * closure object, so the closure has to stay alive for as long as the routine can still be
 * resumed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/test_app.hpp"

using engine::Routine;
using engine::TestApp;

namespace {

struct Host : engine::Component {};

struct RoutineFixture : ::testing::Test {
  std::vector<std::string> log;  // outlives the app
  TestApp t;
  Host* host = nullptr;
  void SetUp() override { host = &t.world().CreateObject("Host").AddComponent<Host>(); }
  double now() { return t.app().time().time(); }
};

// Makes log.size() tell how far a wait has come: 1 while it is pending, 2 once it has resumed. The
// wait is taken by value and so lives in the coroutine frame, which lets callers pass a temporary.
template <class W>
Routine Steps(std::vector<std::string>& log, W wait) {
  log.push_back("before");
  co_await wait;
  log.push_back("after");
}

}  // namespace

TEST_F(RoutineFixture, FirstStepRunsInsideStart) {
  auto h = host->StartRoutine(Steps(log, engine::NextFrame()));
  EXPECT_EQ(log, (std::vector<std::string>{"before"}));
  EXPECT_TRUE(h.running());
  t.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
  EXPECT_FALSE(h.running());
}

// Each wait resumes on the first frame its condition holds and never in the frame it began.
TEST_F(RoutineFixture, WaitsResumeOnTheFirstFramePastTheirLength) {
  struct Case {
    const char* name;
    engine::Wait wait;
    double timeScale;
    int expectedFrames;  // frames at 60 fps until "after"
  };
  std::vector<Case> cases = {
      {"game 0.5 s", engine::Seconds(0.5), 1, 30},
      {"game 0 s still waits a frame", engine::Seconds(0), 1, 1},
      {"real 0.5 s at time scale 0", engine::RealSeconds(0.5), 0, 30},
      {"next frame", engine::NextFrame(), 1, 1},
      {"three frames", engine::Frames(3), 1, 3},
  };
  for (auto& c : cases) {
    // The loop below stops on the log's size, so lines left from the previous case would end it at
    // once.
    log.clear();
    t.app().time().SetTimeScale(c.timeScale);
    host->StartRoutine(Steps(log, std::move(c.wait)));
    int frames = 0;
    // The bound turns a wait that never resumes into a failed comparison instead of a hang. With
    // steps of 1/60 s, a 0.5 s wait needs 0.5 * 60 = 30 passes.
    while (log.size() < 2 && frames < 1000) {
      t.Step(1.0 / 60.0);
      ++frames;
    }
    EXPECT_EQ(frames, c.expectedFrames) << c.name;
  }
}

TEST_F(RoutineFixture, GameTimeWaitIsFrozenAtTimeScaleZero) {
  t.app().time().SetTimeScale(0);
  host->StartRoutine(Steps(log, engine::Seconds(0.1)));
  // Two seconds of frames add nothing to game time at scale 0, so none of the 0.1 s has elapsed
  // and all of it is still to run once the scale is back at 1.
  t.RunFor(2);
  EXPECT_EQ(log.size(), 1u);
  t.app().time().SetTimeScale(1);
  t.RunFor(0.1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineFixture, LateFramesAreNotMadeUp) {
  int ticks = 0;
  auto ticker = [&]() -> Routine {
    for (;;) {
      // A new wait begins in the frame that ended the last one, so the 0.2 s left over from a 0.3
      // s frame is not carried into the next tick.
      co_await engine::Seconds(0.1);
      ++ticks;
    }
  };
  host->StartRoutine(ticker());
  t.Step(0.3);  // one long frame: one tick, not three
  EXPECT_EQ(ticks, 1);
}

TEST_F(RoutineFixture, ConditionIsTestedOncePerFrameFromTheNextFrame) {
  int tests = 0;
  bool open = false;
  host->StartRoutine(Steps(log, engine::Until([&] {
                             ++tests;
                             return open;
                           })));
  // Starting the routine does not call the condition. The two steps that follow call it once each
  // while it is still false, which makes 2.
  EXPECT_EQ(tests, 0);
  t.Step();
  t.Step();
  EXPECT_EQ(tests, 2);
  open = true;
  t.Step();
  EXPECT_EQ(log.back(), "after");
}

TEST_F(RoutineFixture, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
  struct Late : engine::Component {
    std::vector<std::string>* log;
    void LateUpdate() override { log->push_back("late"); }
  };
  // The pointer has no default and LateUpdate dereferences it, so it must be set before the first
  // Step.
  t.world().CreateObject("L").AddComponent<Late>().log = &log;
  auto r = [&]() -> Routine {
    // Moves the rest of the body out of StartRoutine and into a frame, so that "routine" is logged
    // in the same frame as the first "late".
    co_await engine::NextFrame();
    log.push_back("routine");
    co_await engine::EndOfFrame();
    log.push_back("end");
    co_await engine::EndOfFrame();
    log.push_back("end2");
  };
  host->StartRoutine(r());
  t.Step();
  t.Step();
  // Routines resume before LateUpdate; end-of-frame waits after it, and a second one waits
  // for the next frame's end.
  EXPECT_EQ(log, (std::vector<std::string>{"routine", "late", "end", "late", "end2"}));
}

TEST_F(RoutineFixture, NestedRoutineRunsAtOnceAndResumesItsCaller) {
  auto inner = [&]() -> Routine {
    log.push_back("inner start");
    co_await engine::Seconds(0.5);
    log.push_back("inner end");
  };
  auto outer = [&]() -> Routine {
    log.push_back("outer start");
    // Awaiting a Routine runs it straight away up to its own first wait, so "inner start" is in
    // the log before StartRoutine returns. The outer routine stays suspended until the inner one
    // has ended.
    co_await inner();
    log.push_back("outer end");
  };
  host->StartRoutine(outer());
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  t.RunFor(0.5);
  EXPECT_EQ(log.back(), "outer end");
}

// Routines started from inside a routine's step or a condition (which may move the
// scheduler's records) keep their own waits, and so does the routine that started them.
TEST_F(RoutineFixture, RoutinesStartedFromInsideKeepTheirOwnWaits) {
  int slow = 0, instant = 0;
  auto child = [](int& n) -> Routine {
    co_await engine::Seconds(1);
    ++n;
  };
  auto atOnce = [](int& n) -> Routine {
    ++n;
    // Makes this lambda a coroutine although it never waits; it runs to its end inside
    // StartRoutine.
    co_return;
  };
  auto parent = [&]() -> Routine {
    co_await engine::NextFrame();
    // Many starts during the parent's own step give the scheduler's storage reason to grow while
    // it is resuming the parent. The parent must still be able to begin its 0.5 s wait afterwards.
    for (int i = 0; i < 64; ++i) host->StartRoutine(child(slow));
    host->StartRoutine(atOnce(instant));
    co_await engine::Seconds(0.5);
    log.push_back("parent");
  };
  host->StartRoutine(Steps(log, engine::Until([&] {
    // Starts a routine while the scheduler is in the middle of testing a wait. The condition is
    // true on its first test, so this adds 1 to instant and the parent adds the other 1.
    host->StartRoutine(atOnce(instant));
    return true;
  })));
  host->StartRoutine(parent());
  t.Step();
  EXPECT_EQ(instant, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
  // The parent waits 0.5 s and the children 1 s, all from the first step. After 0.6 s only the
  // parent is through; after another 0.6 s, 1.2 s in total, the 64 children are too.
  t.RunFor(0.6);
  EXPECT_EQ(log.back(), "parent");
  EXPECT_EQ(slow, 0);
  t.RunFor(0.6);
  EXPECT_EQ(slow, 64);
  EXPECT_EQ(t.app().routines().activeCount(), 0u);
}

TEST_F(RoutineFixture, RoutinesEndWithHostDestructionOrDeactivationButNotDisabling) {
  auto counter = [](int& n) -> Routine {
    for (;;) {
      co_await engine::NextFrame();
      ++n;
    }
  };
  int disabled = 0, deactivated = 0, destroyed = 0;
  auto& a = t.world().CreateObject("A").AddComponent<Host>();
  auto& b = t.world().CreateObject("B").AddComponent<Host>();
  auto& c = t.world().CreateObject("C").AddComponent<Host>();
  a.StartRoutine(counter(disabled));
  auto hb = b.StartRoutine(counter(deactivated));
  c.StartRoutine(counter(destroyed));
  // Brings all three counters to 1 before their hosts are treated differently.
  t.Step();
  a.SetEnabled(false);
  b.object().SetActive(false);
  t.world().Destroy(&c.object());
  // Deactivation ends the routine inside SetActive, without waiting for a frame, so its counter
  // stays at 1. The host marked for destruction still lives through the next frame and its counter
  // gets to 2.
  EXPECT_FALSE(hb.running());
  t.RunFor(0.5);
  EXPECT_GT(disabled, 20);
  EXPECT_EQ(deactivated, 1);
  EXPECT_EQ(destroyed, 2) << "destroy is deferred to the frame's end";
  b.object().SetActive(true);
  t.RunFor(0.5);
  EXPECT_EQ(deactivated, 1) << "reactivating does not bring the routine back";
}

TEST_F(RoutineFixture, StoppingOneAllOrFromInside) {
  // Declared ahead of the lambda, which captures it by reference. It is assigned only when
  // StartRoutine returns, so the routine's first NextFrame is what guarantees a filled handle by
  // the time it stops itself.
  engine::RoutineHandle self;
  auto selfStopper = [&]() -> Routine {
    co_await engine::NextFrame();
    host->StopRoutine(self);
    log.push_back("still runs to its next wait");
    co_await engine::NextFrame();
    log.push_back("never");
  };
  self = host->StartRoutine(selfStopper());
  auto other = host->StartRoutine(Steps(log, engine::Seconds(10)));
  t.Step();
  t.Step();
  // "before" comes first because Steps logs it inside StartRoutine, while the self-stopping
  // routine logs nothing until a frame has passed.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "still runs to its next wait"}));
  host->StopRoutine(engine::RoutineHandle{});  // an empty handle does nothing
  host->StopAllRoutines();
  EXPECT_FALSE(other.running());
  // Longer than the 10 s wait of the other routine, so a routine that had survived the stop would
  // have logged "after" by now.
  t.RunFor(11);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(t.app().routines().activeCount(), 0u);
}

TEST_F(RoutineFixture, ResumptionFollowsStartOrder) {
  // The closure is a temporary that dies with the statement, so it captures nothing. The log and
  // the number are parameters instead, kept in the coroutine frame as a reference and a copy.
  for (int i = 0; i < 4; ++i)
    host->StartRoutine([](std::vector<std::string>& l, int n) -> Routine {
      co_await engine::NextFrame();
      l.push_back(std::to_string(n));
    }(log, i));
  t.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(RoutineFixture, ExceptionsEndTheRoutineAndAreLogged) {
  auto first = []() -> Routine {
    throw std::runtime_error("at once");
    // Never reached, but it makes the lambda a coroutine. Without it the exception would leave the
    // plain call first() before StartRoutine was entered.
    co_return;
  };
  auto later = []() -> Routine {
    co_await engine::NextFrame();
    throw std::runtime_error("later");
  };
  // The exception passes from the inner routine through this co_await and ends both, yet it must
  // show up in the log only once.
  auto nested = [&]() -> Routine { co_await later(); };
  auto h = host->StartRoutine(first());
  EXPECT_FALSE(h.running());
  host->StartRoutine(nested());
  t.Step();
  EXPECT_EQ(t.logs().Count("at once", engine::LogLevel::Error), 1u);
  EXPECT_EQ(t.logs().Count("later", engine::LogLevel::Error), 1u);
  EXPECT_EQ(t.app().routines().activeCount(), 0u);
}

// A host that is going away takes no new routines, and one that goes away from inside its
// own routine leaves that routine to end at its next wait without touching the host again.
TEST_F(RoutineFixture, DyingHostsTakeNoRoutinesAndMayDieInsideOne) {
  struct Restarter : engine::Component {
    int* steps;
    Routine Count() {
      for (;;) {
        // This would run as soon as a routine was started, so a count of 0 shows that neither hook
        // got one going on the dying host.
        ++*steps;
        co_await engine::NextFrame();
      }
    }
    void OnDisable() override { StartRoutine(Count()); }
    void OnDestroy() override { StartRoutine(Count()); }
  };
  struct Case {
    const char* name;
    bool immediate;
  };
  for (const Case c : {Case{"deferred", false}, Case{"immediate", true}}) {
    SCOPED_TRACE(c.name);
    int steps = 0;
    auto& r = t.world().CreateObject("R").AddComponent<Restarter>();
    r.steps = &steps;
    if (c.immediate) t.world().DestroyImmediate(&r.object());
    else t.world().Destroy(&r.object());
    t.RunFor(0.1);
    EXPECT_EQ(steps, 0);
  }

  auto& victim = t.world().CreateObject("Victim").AddComponent<Host>();
  auto suicide = [&]() -> Routine {
    co_await engine::NextFrame();
    // From here on victim is a dangling reference. The rest of the body uses only the log and the
    // closure, which belong to the test and not to the host.
    t.world().DestroyImmediate(&victim.object());
    log.push_back("after the host went");
    co_await engine::NextFrame();
    log.push_back("never");
  };
  auto h = victim.StartRoutine(suicide());
  t.RunFor(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"after the host went"}));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(t.app().routines().activeCount(), 0u);
}
