#include <gtest/gtest.h>

#include "engine/host/fake_host.hpp"
#include "engine/time/time.hpp"
#include "flow/internet_checker_canvas.hpp"
#include "main_menu_fixture.hpp"
#include "scenes/internet_checker_builder.hpp"

namespace {

using engine::Reachability;
using menu_test::MainMenuApp;

const std::string kGate = "InternetCheckerCanvas";
const std::string kTryAgain = kGate + "/Dialog/TryAgainButton";

struct GateApp : MainMenuApp {
  bool Blocking() { return Active(kGate + "/BlockImage") && Active(kGate + "/Dialog"); }
  bool Open() { return !Active(kGate + "/BlockImage") && !Active(kGate + "/Dialog"); }
  void SetOnline(bool online) {
    t.host().SetReachability(online ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable);
  }
  // Goes offline and runs until a check finds it out; returns the game time of that check.
  double GoOffline() {
    SetOnline(false);
    EXPECT_TRUE(t.RunUntil([&] { return Blocking(); }, 2.1));
    return t.app().time().time();
  }
};

// The gate comes with the first scene, lives on through every scene, and stays out of the
// way while online; a second one removes itself.
TEST(InternetCheckerCanvas, PersistentSingleAndOpenWhileOnline) {
  GateApp m;
  auto* gate = InternetCheckerCanvas::Instance.get();
  ASSERT_TRUE(gate);
  EXPECT_TRUE(m.Open());
  EXPECT_EQ(m.t.app().time().targetFrameRate(), 120);
  EXPECT_FALSE(m.t.host().multiTouch());
  EXPECT_FALSE(m.t.host().screenSleep());
  BuildInternetCheckerCanvas(m.t.world());
  m.t.Step();
  EXPECT_EQ(m.t.world().FindObjectsOfType<InternetCheckerCanvas>().size(), 1u);
  m.BackFromEggScreen();
  EXPECT_EQ(InternetCheckerCanvas::Instance.get(), gate);
  EXPECT_TRUE(m.Open());
  m.t.RunFor(5);
  EXPECT_TRUE(m.Open());
}

// Offline, the gate blocks every scene within one 2-second check, and nothing under it takes
// a tap; its own try-again button does.
TEST(InternetCheckerCanvas, BlocksTapsWhileOffline) {
  GateApp m;
  m.GoOffline();
  EXPECT_FALSE(m.t.Tap("Canvas/IntroDialog/Intro 1"));
  m.t.RunFor(1);
  EXPECT_TRUE(m.Active("Canvas/IntroDialog/Intro 1"));
  EXPECT_TRUE(m.t.Tap(kTryAgain));
  m.t.Step();
  EXPECT_TRUE(m.Blocking());

  m.SetOnline(true);
  ASSERT_TRUE(m.t.RunUntil([&] { return m.Open(); }, 2.1));
  m.DismissIntro();
  m.GoOffline();
  EXPECT_FALSE(m.t.Tap("Canvas/MainMenuPanel/PlayButton"));
  m.t.Step();
  EXPECT_FALSE(m.Active(menu_test::kPanel));
}

// Try-again while offline keeps the dialog and restarts the rhythm from the press; once the
// network is back, try-again opens the gate at once.
TEST(InternetCheckerCanvas, TryAgainRestartsTheCheck) {
  GateApp m;
  double checked = m.GoOffline();
  m.t.RunFor(1.0);
  ASSERT_TRUE(m.t.Tap(kTryAgain));
  double pressed = m.t.app().time().time();
  EXPECT_TRUE(m.Blocking());
  m.SetOnline(true);
  // The old rhythm would have looked again 2 s after `checked`; the new one looks 2 s after the press.
  m.t.RunFor(checked + 2.2 - m.t.app().time().time());
  EXPECT_TRUE(m.Blocking());
  ASSERT_TRUE(m.t.RunUntil([&] { return m.Open(); }, 1.0));
  EXPECT_NEAR(m.t.app().time().time() - pressed, InternetCheckerCanvas::CheckInterval, 0.05);

  m.GoOffline();
  m.SetOnline(true);
  ASSERT_TRUE(m.t.Tap(kTryAgain));
  EXPECT_TRUE(m.Open()) << "no frame needed";
}

// The 2-second wait is game time: at time scale 0 (an in-house ad on screen) it never comes.
TEST(InternetCheckerCanvas, NoCheckWhileTimeStands) {
  GateApp m;
  m.GoOffline();
  m.SetOnline(true);
  m.t.app().time().SetTimeScale(0);
  m.t.RunFor(10);
  EXPECT_TRUE(m.Blocking());
  m.t.app().time().SetTimeScale(1);
  EXPECT_TRUE(m.t.RunUntil([&] { return m.Open(); }, 2.1));
}

}  // namespace
