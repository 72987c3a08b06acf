/*
 * Takes the reward offer dialog through its life: it opens with an action and a banner name,
 * counts down from five, and then runs the action once or is closed without it. OfferPopupRun
 * supplies the app and the registered template; the tests move time with RunFor and watch the
 * label, the visible parts and the `ran` count. Reopening, scene changes and a missing template
 * are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "tests/src/ads/reward_interstitial_popup_fixture.hpp"

namespace {

using Orvik::Ads::RewardInterstitialPopup;

// Each test gets its own app and dialog, with `ran` starting at 0.
struct OfferPopup : ::testing::Test, OfferPopupRun {};

TEST_F(OfferPopup, CountsDownOnRealTimeWhileTheGameIsPausedThenRunsTheActionOnce) {
  // A button of the game under the dialog, which must not take taps while it is up.
  auto& screen = t.world().CreateObject("Screen");
  screen.AddRectTransform();
  screen.AddComponent<engine::Canvas>();
  auto& back = screen.CreateChild("Back");
  back.AddRectTransform().Stretch();
  auto& game = back.AddComponent<engine::Button>();
  game.targetGraphic = &back.AddComponent<engine::Image>();
  int gameTaps = 0;
  game.onClick.Add([&] { ++gameTaps; });

  t.app().time().SetTimeScale(0);
  Open();
  EXPECT_TRUE(Shown("BlockArea"));
  EXPECT_TRUE(Shown("Dialog"));
  // The dialog grows from 0.7 to full size; this reads the scale before any frame has run.
  EXPECT_NEAR(t.Find("Reward inter popup/Dialog")->transform().localScale().x, 0.7f, 1e-4);
  std::vector<std::string> labels{Label()};
  for (int s = 1; s <= 4; ++s) {
    t.RunFor(1.0);
    labels.push_back(Label());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Video starting in 5...", "Video starting in 4...",
                                              "Video starting in 3...", "Video starting in 2...",
                                              "Video starting in 1..."}));
  // Popped in on real time too.
  EXPECT_NEAR(t.Find("Reward inter popup/Dialog")->transform().localScale().x, 1.0f, 1e-4);
  // The same tap succeeds at the end of the test, so it is the open dialog that stops it here.
  EXPECT_FALSE(t.Tap("Screen/Back"));
  EXPECT_EQ(gameTaps, 0);
  EXPECT_EQ(ran, 0);
  // Brings the total to 5.05 s, just past the end of the countdown.
  t.RunFor(1.05);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(Shown("BlockArea"));
  EXPECT_FALSE(Shown("Dialog"));
  t.RunFor(10);
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(t.Tap("Screen/Back"));  // the game takes taps again
}

TEST_F(OfferPopup, CloseNeverRunsTheActionAndRunRunsItOnceAtOnce) {
  struct Case {
    const char* name;
    double waitBefore;
    const char* button;
    const char* labelAtTap;
    int ranAtTap;
  };
  // After 2.05 s two whole seconds have gone from 5, so the label reads 3. The second case taps
  // before any time has passed.
  for (const auto& c : {Case{"close while showing 3", 2.05, "Dialog/CloseButton", "Video starting in 3...", 0},
                        Case{"run at once", 0, "Dialog/RunAdsButton", "Video starting in 5...", 1}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one dialog and one counter.
    ran = 0;
    Open();
    t.RunFor(c.waitBefore);
    EXPECT_EQ(Label(), c.labelAtTap);
    EXPECT_TRUE(Tap(c.button));
    EXPECT_EQ(ran, c.ranAtTap);  // inside the tap
    EXPECT_FALSE(Shown("Dialog"));
    EXPECT_FALSE(Shown("BlockArea"));
    // Longer than a full countdown, so one left running after the tap would show as an extra run.
    t.RunFor(8);
    EXPECT_EQ(ran, c.ranAtTap);
  }
}

TEST_F(OfferPopup, ShowsExactlyTheBannerNamedAndNoneForAnUnknownName) {
  const std::vector<std::string> all{"New themes", "Bubble Pop Party", "Star Catcher"};
  for (const std::string banner : {"Star Catcher", "New themes", "No such ad"}) {
    SCOPED_TRACE(banner);
    // The dialog is not closed between rounds, so opening must also hide the banner of the round
    // before. An unknown name still shows the dialog, with no banner in it.
    Open(banner);
    EXPECT_TRUE(Shown("Dialog/Banners"));
    for (const auto& name : all) EXPECT_EQ(Shown("Dialog/Banners/" + name), name == banner) << name;
  }
  EXPECT_TRUE(Tap("Dialog/CloseButton"));
  EXPECT_FALSE(Shown("Dialog/Banners"));
}

TEST_F(OfferPopup, WithoutAnActionTheCountdownAndButtonsStillWork) {
  // nullptr and {} both give an empty std::function, and calling one throws. The first goes
  // through the countdown and the second through the button.
  Popup().OpenDialog(nullptr, "New themes");
  t.RunFor(5.1);
  EXPECT_FALSE(Shown("Dialog"));
  Popup().OpenDialog({}, "New themes");
  EXPECT_TRUE(Tap("Dialog/RunAdsButton"));
  EXPECT_FALSE(Shown("Dialog"));
  EXPECT_EQ(t.logs().Count("", engine::LogLevel::Error), 0u);
}

TEST_F(OfferPopup, OpeningAgainWhileOpenStartsOverWithTheNewAction) {
  int first = 0;
  Popup().OpenDialog([&] { ++first; }, "New themes");
  // The first countdown has 1.95 s left here; if it went on after the second opening, `first`
  // would be counted during the waits below.
  t.RunFor(3.05);
  Open("Star Catcher");
  EXPECT_EQ(Label(), "Video starting in 5...");
  t.RunFor(4.9);
  EXPECT_EQ(ran, 0);
  t.RunFor(0.2);
  EXPECT_EQ(ran, 1);
  t.RunFor(6);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(ran, 1);
}

TEST_F(OfferPopup, AnActionThatOpensTheDialogAgainGetsAFreshCountdown) {
  int rounds = 0;
  std::function<void()> again = [&] {
    // The dialog must be done with the old round before it runs the action, since closing itself
    // afterwards would shut the one just opened.
    if (++rounds < 2) Popup().OpenDialog(again, "New themes");
  };
  Popup().OpenDialog(again, "New themes");
  t.RunFor(5.1);
  EXPECT_EQ(rounds, 1);
  EXPECT_TRUE(Shown("Dialog"));
  EXPECT_EQ(Label(), "Video starting in 5...");
  t.RunFor(5.1);
  EXPECT_EQ(rounds, 2);
  EXPECT_FALSE(Shown("Dialog"));
}

TEST_F(OfferPopup, ASceneChangeDestroysTheDialogAndTheNextUseMakesANewOne) {
  t.app().scenes().Register("A", [](engine::World&) {});
  t.app().scenes().Register("B", [](engine::World&) {});
  t.app().scenes().LoadScene("A");
  t.Step();
  // Made while scene A is loaded, so it belongs to that scene and goes with it.
  auto* first = &Popup();
  EXPECT_EQ(first, &Popup());
  Open();
  t.RunFor(2);
  t.app().scenes().LoadScene("B");
  t.Step();
  // Read directly, because asking through Instance() would make a new dialog.
  EXPECT_FALSE(RewardInterstitialPopup::SingleInstance::Instance);
  t.RunFor(6);
  EXPECT_EQ(ran, 0);  // its countdown ended with it
  auto& second = Popup();
  EXPECT_TRUE(t.Find(Root));
  EXPECT_FALSE(second.IsOpen());
  Open();
  t.RunFor(5.1);
  EXPECT_EQ(ran, 1);
}

TEST(OfferPopupWithoutTemplate, InstanceIsNullWithAnErrorLine) {
  // A plain app without OfferPopupRun, so the template is never registered.
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  EXPECT_EQ(RewardInterstitialPopup::Instance(), nullptr);
  EXPECT_EQ(t.logs().Count("no template \"Reward inter popup\"", engine::LogLevel::Error), 1u);
}

}  // namespace
