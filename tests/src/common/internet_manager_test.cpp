/*
 * Checks InternetManager's online test and its waits by switching the reachability that the fake
 * host reports. A wait is a routine on a host component: it looks at the connection as frames
 * pass, calls back once when there is a route, and ends with its host. Tests therefore change the
 * connection first and then step a frame to let the waits see it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/app_link.hpp"
#include "common/internet_manager.hpp"
#include "engine/host/fake_host.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using engine::Reachability;
using Orvik::Common::AppLink;
using Orvik::Common::InternetManager;

struct Waiter : engine::Component {};

struct Connectivity : ::testing::Test {
  engine::TestApp t;
  // Declared after the app, so the link is undone before the app is destroyed.
  AppLink::Scope link{t.app()};
  Waiter& host = t.world().CreateObject("Waiter").AddComponent<Waiter>();
  void Offline() { t.host().SetReachability(Reachability::NotReachable); }
  void Online() { t.host().SetReachability(Reachability::ViaCarrierData); }
};

TEST_F(Connectivity, AnyRouteCountsAsOnline) {
  for (auto [r, online] : {std::pair{Reachability::NotReachable, false}, std::pair{Reachability::ViaCarrierData, true},
                           std::pair{Reachability::ViaLocalAreaNetwork, true}}) {
    t.host().SetReachability(r);
    EXPECT_EQ(InternetManager::IsInternetAvailable(), online);
  }
}

TEST(ConnectivityWithoutApp, OfflineWithoutALinkedApp) { EXPECT_FALSE(InternetManager::IsInternetAvailable()); }

TEST_F(Connectivity, OnlineAlreadyCallsBackByTheNextFrame) {
  int calls = 0;
  InternetManager::WaitInternet(&host, [&] { ++calls; });
  // The callback may come inside WaitInternet or in this step; the test accepts both.
  t.Step();
  EXPECT_EQ(calls, 1);
  t.RunFor(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(Connectivity, AMinuteOfflineThenEveryWaitCallsBackOnceInTheFirstOnlineFrame) {
  Offline();
  int a = 0, b = 0;
  InternetManager::WaitInternet(&host, [&] { ++a; });
  InternetManager::WaitInternet(&host, [&] { ++b; });
  t.RunFor(60, 10);
  EXPECT_EQ(a + b, 0);
  Online();
  long long frame = -1;
  InternetManager::WaitInternet(&host, [&] { frame = t.app().time().frameCount(); });
  t.Step();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // The third wait began when already online. Its frame number equals the one after the step, so
  // it ran in that step together with the two older waits.
  EXPECT_EQ(frame, t.app().time().frameCount());
  t.RunFor(1);
  EXPECT_EQ(a + b, 2);
}

TEST_F(Connectivity, ANullCallbackWaitsAndEnds) {
  Offline();
  InternetManager::WaitInternet(&host, nullptr);
  InternetManager::WaitInternet(nullptr, [] { FAIL() << "no host, no wait"; });
  // Counted after both calls and compared as a difference, so other routines of the app do not
  // matter. Only the wait with a host may end later.
  const size_t waiting = t.app().routines().activeCount();
  t.RunFor(1);
  EXPECT_EQ(t.app().routines().activeCount(), waiting);
  Online();
  t.Step();
  EXPECT_EQ(t.app().routines().activeCount(), waiting - 1);
}

TEST_F(Connectivity, AWaitEndsWithItsHost) {
  for (bool destroy : {true, false}) {
    Offline();
    auto& object = t.world().CreateObject("Short-lived");
    int calls = 0;
    InternetManager::WaitInternet(&object.AddComponent<Waiter>(), [&] { ++calls; });
    t.Step();
    if (destroy) t.world().Destroy(&object);
    else object.SetActive(false);
    t.Step();
    Online();
    t.RunFor(1);
    // Deactivating ends the wait for good; activating the object again does not resume it.
    if (!destroy) object.SetActive(true);
    t.RunFor(1);
    EXPECT_EQ(calls, 0) << (destroy ? "destroyed" : "deactivated");
  }
}

// Notes how far it got: 1 before the wait, 2 in the callback, 3 once the wait has returned.
engine::Routine Caller(int* step) {
  *step = 1;
  co_await InternetManager::IEWaitInternet([step] { *step = 2; });
  *step = 3;
}

TEST_F(Connectivity, TheWaitRunsInsideACallersRoutine) {
  Offline();
  int step = 0;
  host.StartRoutine(Caller(&step));
  t.RunFor(1);
  EXPECT_EQ(step, 1);
  Online();
  t.Step();
  // 3 and not 2: the caller goes on in the same frame as the callback.
  EXPECT_EQ(step, 3);
}

}  // namespace
