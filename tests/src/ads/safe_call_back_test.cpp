/*
 * Drives a SafeCallBack component inside a headless app, where frames pass only when a test calls
 * Step or RunFor. Callbacks go in through the queue or a delay and leave a trace, mostly in the
 * fixture's list, so what ran, in which order and in which frame can be compared exactly. The
 * cases cover ordering, nulls, other threads, exceptions, and managers that are destroyed or
 * switched off with work pending.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ads/safe_call_back.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"

namespace {

// What a manager built on the base sees: the queue is its own to feed.
struct Manager : Orvik::Ads::SafeCallBack {
  using SafeCallBack::SafeCallback;
};

struct MainLoop : ::testing::Test {
  // Declared first because the object and manager below are built from it.
  engine::TestApp t;
  engine::SceneObject& object = t.world().CreateObject("Manager");
  Manager& manager = object.AddComponent<Manager>();
  std::vector<std::string> ran;
  std::function<void()> Note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
  using Ran = std::vector<std::string>;
};

TEST_F(MainLoop, QueuedCallbacksRunInTheNextDrainInOrder) {
  manager.SafeCallback(Note("A"));
  manager.DelayCallback(0, Note("B"));  // queued, never run inside the call
  manager.SafeCallback(Note("C"));
  EXPECT_TRUE(ran.empty());
  t.Step();
  EXPECT_EQ(ran, (Ran{"A", "B", "C"}));
  // A second frame adds nothing, so the first drain emptied the queue.
  t.Step();
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(MainLoop, NullCallbacksAreIgnored) {
  // An unchanged count shows that a null delay starts no routine, even with a positive time.
  const size_t routines = t.app().routines().activeCount();
  manager.SafeCallback(nullptr);
  manager.DelayCallback(0, nullptr);
  manager.DelayCallback(2, nullptr);
  manager.DelayCallback(-1, nullptr);
  EXPECT_EQ(t.app().routines().activeCount(), routines);
  t.RunFor(3);
  EXPECT_TRUE(t.logs().lines().empty());
}

TEST_F(MainLoop, ACallbackQueuedDuringTheDrainRunsInTheSameDrainAfterWhatWasAhead) {
  manager.SafeCallback([this] {
    ran.push_back("A");
    manager.SafeCallback(Note("D"));
    // Another thread queues while the drain runs.
    std::thread other([this] { manager.SafeCallback(Note("E")); });
    // Joining here puts E behind D every time. It would also hang if the queue stayed locked while
    // a callback runs.
    other.join();
  });
  manager.SafeCallback(Note("B"));
  manager.SafeCallback(Note("C"));
  t.Step();
  EXPECT_EQ(ran, (Ran{"A", "B", "C", "D", "E"}));
}

TEST_F(MainLoop, CallbacksFromOtherThreadsRunOnTheMainThreadInTheirOrder) {
  const auto main = std::this_thread::get_id();
  std::vector<int> seen[2];
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int k = 0; k < 2; ++k)
    threads.emplace_back([&, k] {
      for (int i = 0; i < 200; ++i)
        manager.SafeCallback([&, k, i] {
          allOnMain = allOnMain && std::this_thread::get_id() == main;
          seen[k].push_back(i);
        });
    });
  for (auto& th : threads) th.join();
  t.Step();
  EXPECT_TRUE(allOnMain);
  for (auto& s : seen) {
    ASSERT_EQ(s.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(s[static_cast<size_t>(i)], i);
  }
}

TEST_F(MainLoop, AThrowingCallbackLeavesTheRestForTheNextFrame) {
  manager.SafeCallback(Note("A"));
  manager.SafeCallback([] { throw std::runtime_error("ad event broke"); });
  manager.SafeCallback(Note("C"));
  t.Step();
  EXPECT_EQ(ran, (Ran{"A"}));
  EXPECT_EQ(t.logs().Count("threw in Update: ad event broke", engine::LogLevel::Error), 1u);
  // The throwing callback has already left the queue, so this drain starts at C.
  t.Step();
  EXPECT_EQ(ran, (Ran{"A", "C"}));
}

TEST_F(MainLoop, ACallbackThatDestroysItsManagerAtOnceDropsTheRest) {
  // From here on the fixture's object and manager references dangle, so the test touches only the
  // app and the list.
  manager.SafeCallback([this] { t.world().DestroyImmediate(&object); });
  manager.SafeCallback(Note("dropped"));
  t.Step();
  t.Step();
  EXPECT_TRUE(ran.empty());
}

TEST_F(MainLoop, DelayedCallsCountRealTimeEvenAtTimeScaleZero) {
  t.app().time().SetTimeScale(0);
  manager.DelayCallback(2, Note("two seconds"));
  manager.DelayCallback(-1, Note("next frame"));
  EXPECT_TRUE(ran.empty());
  // A negative delay waits for this frame instead of running inside the call. The long one has
  // 0.25 of its 2 seconds.
  t.Step(0.25);
  EXPECT_EQ(ran, (Ran{"next frame"}));
  t.RunFor(1.5, 4);  // 1.75 s
  EXPECT_EQ(ran.size(), 1u);
  t.Step(0.25);  // 2.0 s
  EXPECT_EQ(ran, (Ran{"next frame", "two seconds"}));
  t.RunFor(3);
  EXPECT_EQ(ran.size(), 2u);
}

TEST_F(MainLoop, ADelayedCallEndsWithItsManager) {
  for (bool destroy : {true, false}) {
    auto& other = t.world().CreateObject("Other manager");
    auto& m = other.AddComponent<Manager>();
    int calls = 0;
    m.DelayCallback(1, [&] { ++calls; });
    t.Step();
    if (destroy) t.world().Destroy(&other);
    else other.SetActive(false);
    t.RunFor(2);
    // Waking the object after the 1 second deadline shows the call was cancelled, not merely
    // paused.
    if (!destroy) other.SetActive(true);
    t.RunFor(2);
    EXPECT_EQ(calls, 0) << (destroy ? "destroyed" : "deactivated");
  }
}

TEST_F(MainLoop, AThrowingDelayedCallEndsOnlyItself) {
  manager.DelayCallback(1, [] { throw std::runtime_error("late failure"); });
  manager.DelayCallback(1, Note("beside it"));
  t.RunFor(1.5);
  EXPECT_EQ(ran, (Ran{"beside it"}));
  EXPECT_EQ(t.logs().Count("late failure", engine::LogLevel::Error), 1u);
}

}  // namespace
