/*
 * Checks the relay, a persistent scene object that each app has one of, which hosts routines and
 * passes on pause, quit and frame events. DDOL::Instance() makes it on first use in the linked app
 * and gives null when no app is linked, so the tests link an app before they ask for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/app_link.hpp"
#include "common/ddol.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using Orvik::Common::AppLink;
using Orvik::Common::DDOL;

struct Relay : ::testing::Test {
  engine::TestApp t;
  AppLink::Scope link{t.app()};
  size_t RelayObjects() {
    size_t n = 0;
    for (auto& root : t.world().roots())
      if (root->name() == "DDOL") ++n;
    return n;
  }
};

// Never finishes by itself. The counter must stay alive for as long as the routine can still be
// resumed.
engine::Routine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await engine::NextFrame();
  }
}

TEST_F(Relay, MadeOnceOnFirstUseAndPersistent) {
  DDOL* first = DDOL::Instance();
  ASSERT_NE(first, nullptr);
  DDOL::Instance()->Preload();
  EXPECT_EQ(DDOL::Instance(), first);
  EXPECT_EQ(RelayObjects(), 1u);
  EXPECT_TRUE(first->object().persistent());
  t.Step();
  EXPECT_EQ(RelayObjects(), 1u);
}

TEST_F(Relay, MadeWhileASceneIsBuiltIsThereAtOnce) {
  DDOL* during = nullptr;
  t.world().Build([&] {
    during = DDOL::Instance();
    return &t.world().CreateObject("Scene root");
  });
  ASSERT_NE(during, nullptr);
  EXPECT_EQ(DDOL::Instance(), during);
  t.Step();
  EXPECT_EQ(RelayObjects(), 1u);
}

TEST_F(Relay, ASecondRelayDestroysItsOwnObject) {
  DDOL* first = DDOL::Instance();
  // A second relay added by hand has to give way to the first; its removal is checked after a
  // frame.
  t.world().CreateObject("DDOL").AddComponent<DDOL>();
  t.Step();
  EXPECT_EQ(RelayObjects(), 1u);
  EXPECT_EQ(DDOL::Instance(), first);
}

TEST_F(Relay, HostsRoutinesAcrossSceneLoads) {
  t.app().scenes().Register("Next", [](engine::World& w) { w.CreateObject("Next root"); });
  int frames = 0;
  DDOL::Instance()->StartRoutine(CountFrames(&frames));
  t.app().scenes().LoadScene("Next");
  t.Step();
  t.Step();
  // One count when the routine starts, before its first wait, and one for each of the two steps.
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(RelayObjects(), 1u);
}

TEST_F(Relay, PassesOnPauseQuitAndFrames) {
  std::vector<std::string> heard;
  DDOL& relay = *DDOL::Instance();
  relay.OnApplicationPauseE.Add([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
  relay.OnApplicationQuitE.Add([&] { heard.push_back("quit"); });
  relay.OnUpdateE.Add([&] { heard.push_back("frame"); });
  t.Step();
  t.app().Pause(true);
  t.app().Pause(false);
  t.Step();
  t.app().Quit();
  // Pause and quit are heard during the call itself, so they fall in order between the two stepped
  // frames.
  EXPECT_EQ(heard, (std::vector<std::string>{"frame", "pause", "resume", "frame", "quit"}));
}

TEST(RelayWithoutApp, NoneWithoutALinkedApp) { EXPECT_EQ(DDOL::Instance(), nullptr); }

TEST(RelayPerApp, EachAppGetsItsOwn) {
  DDOL* first = nullptr;
  {
    engine::TestApp t;
    AppLink::Scope link{t.app()};
    first = DDOL::Instance();
    ASSERT_NE(first, nullptr);
  }
  engine::TestApp t;
  AppLink::Scope link{t.app()};
  DDOL* second = DDOL::Instance();
  ASSERT_NE(second, nullptr);
  // Compares the app contexts, not the two pointers, because the new relay could be given the
  // address of the destroyed one.
  EXPECT_EQ(&second->context(), &t.app().context());
}

}  // namespace
