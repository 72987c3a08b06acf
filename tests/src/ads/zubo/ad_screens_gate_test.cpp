#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"
#include "tests/src/ads/zubo/ad_screens_fixture.hpp"
#include "tests/src/flow/parental_gate_passer.hpp"

namespace {

using Orvik::Ads::ConstValue;
using Strings = std::vector<std::string>;

// A store tap on either screen brings the gate and opens nothing yet, while the tap is
// already counted and reported; the grown-up's answer opens the store page once, and the
// screen is still up as it was.
TEST(ZuboAdScreensGate, AStoreTapOpensThePageOnlyPastTheGate) {
  struct Case {
    bool inter;
    const char* button;
  };
  for (const Case c : {Case{true, "CreativeArea/Banner"}, Case{true, "InstallButton"},
                       Case{false, "CreativeArea/Video"}, Case{false, "InstallButton"}}) {
    SCOPED_TRACE(c.button);
    AdScreensRun run;
    ASSERT_TRUE(c.inter ? run.inventory->ShowInterstitial(nullptr) : run.inventory->ShowRewardVideo(nullptr, nullptr));
    const engine::Component& screen = c.inter ? static_cast<engine::Component&>(run.Inter()) : run.Video();
    run.t.RunFor(0.5);
    ASSERT_TRUE(run.Tap(screen, c.button));
    run.t.RunFor(0.2);
    EXPECT_TRUE(gate_test::GateUp(run.t));
    EXPECT_TRUE(run.t.host().opened.empty());
    EXPECT_EQ(run.Events(c.inter ? "inter_click" : "rv_click"), 1u);
    EXPECT_EQ(run.t.app().prefs().GetInt(ConstValue::ClickZuboAdCountKey), 1);
    EXPECT_EQ(run.Posted(ConstValue::AdClick), 1u);
    EXPECT_FALSE(run.Tap(screen, c.button)) << "the veil takes the taps under it";

    ASSERT_TRUE(gate_test::PassParentalGate(run.t));
    EXPECT_EQ(run.t.host().opened, Strings{AdScreensRun::Store});
    run.t.RunFor(1);
    EXPECT_EQ(run.t.host().opened, Strings{AdScreensRun::Store});
    EXPECT_EQ(run.Posted(ConstValue::AdClick), 1u);
    EXPECT_TRUE(screen.object().activeSelf());
    EXPECT_EQ(run.TimeScale(), 0) << "the game stays frozen under the screen";
    if (!c.inter) {
      EXPECT_TRUE(run.Video().bannerVideo_VideoPlayer->isPlaying());
    }
  }
}

// Closed, or answered wrong: nothing opens, the tap stays counted and reported, and the
// interstitial goes on as if the gate had never come: its countdown runs out on time and its
// close gives the game back.
TEST(ZuboAdScreensGate, AClosedOrFailedGateOpensNothingAndLeavesTheScreenAsItWas) {
  for (const bool wrong : {false, true}) {
    SCOPED_TRACE(wrong ? "wrong answer" : "closed");
    AdScreensRun run;
    ASSERT_TRUE(run.inventory->ShowInterstitial(nullptr));
    auto& inter = run.Inter();
    run.t.RunFor(0.5);
    ASSERT_TRUE(run.Tap(inter, "InstallButton"));
    ASSERT_TRUE(gate_test::GateUp(run.t));
    if (wrong) {
      gate_test::Hold(run.t, gate_test::AnswerPath((gate_test::RightButton(run.t) + 1) % ParentalGate::AnswerCount),
                      ParentalGate::HoldSeconds + 0.1);
    } else {
      ASSERT_TRUE(run.t.Tap(gate_test::kClose));
      run.t.Step();
    }
    EXPECT_FALSE(gate_test::GateUp(run.t));
    run.t.RunFor(0.2);
    EXPECT_TRUE(run.t.host().opened.empty());
    EXPECT_EQ(run.Events("inter_click"), 1u);
    EXPECT_EQ(run.t.app().prefs().GetInt(ConstValue::ClickZuboAdCountKey), 1);
    EXPECT_EQ(run.Posted(ConstValue::AdClick), 1u);
    EXPECT_TRUE(inter.object().activeSelf());
    EXPECT_EQ(run.TimeScale(), 0);

    run.t.RunFor(5.5);  // past the five seconds since the show
    EXPECT_EQ(inter.closeTimeText->text, "0");
    EXPECT_TRUE(run.Tap(inter, "CloseButton"));
    EXPECT_FALSE(inter.object().activeSelf());
    EXPECT_EQ(run.TimeScale(), 1);
    EXPECT_TRUE(run.music->isPlaying());
    EXPECT_TRUE(run.t.host().opened.empty());
  }
}

}  // namespace
