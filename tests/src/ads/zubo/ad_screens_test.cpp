#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/zubo/ad_asset.hpp"
#include "ads/zubo/stop_reward_ads_popup.hpp"
#include "common/keep_ratio.hpp"
#include "engine/image/sprite.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"
#include "tests/src/ads/zubo/ad_screens_fixture.hpp"
#include "tests/src/flow/parental_gate_passer.hpp"

namespace {

using Orvik::Ads::ConstValue;
using Orvik::Ads::RewardVideoState;
using Orvik::Ads::ZuboAdsManager;
using Orvik::Common::KeepRatio;

// Interstitial: the close does nothing until the countdown 5, 4, 3, 2, 1, 0 has run (real
// time, the game frozen), then hides the screen and gives back the time scale and the music.
TEST(ZuboAdScreens, InterstitialClosesOnlyAfterFiveSecondsAndGivesTheGameBack) {
  AdScreensRun run;
  run.t.app().time().SetTimeScale(0.75);
  std::vector<bool> finished;
  ASSERT_TRUE(run.inventory->ShowInterstitial([&](bool ok) { finished.push_back(ok); }));
  auto& screen = run.Inter();
  EXPECT_TRUE(screen.object().activeInHierarchy());
  EXPECT_EQ(screen.object().name(), ZuboAdsManager::InterLandscapeTemplate);
  EXPECT_EQ(run.TimeScale(), 0);
  EXPECT_FALSE(run.music->isPlaying());
  EXPECT_EQ(screen.nameText->text, AdScreensRun::Name);

  std::vector<std::string> shown{screen.closeTimeText->text};
  for (int s = 0; s < 5; ++s) {
    run.t.RunFor(s == 4 ? 0.9 : 1.0);
    if (s < 4) shown.push_back(screen.closeTimeText->text);
    EXPECT_TRUE(run.Tap(screen, "CloseButton"));  // taken, and ignored
    EXPECT_TRUE(screen.object().activeSelf()) << "second " << s;
    EXPECT_FALSE(screen.checkMarkCloseObj->activeSelf());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_EQ(screen.closeText->color.a, screen.closeTextColor.a);
  run.t.RunFor(0.2);
  EXPECT_EQ(screen.closeTimeText->text, "0");
  EXPECT_TRUE(screen.checkMarkCloseObj->activeSelf());
  EXPECT_FALSE(screen.closeTimeText->object().activeSelf());
  EXPECT_EQ(screen.closeText->color.a, 1);
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(run.TimeScale(), 0);

  EXPECT_TRUE(run.Tap(screen, "CloseButton"));
  EXPECT_FALSE(screen.object().activeSelf());
  EXPECT_EQ(run.TimeScale(), 0.75);
  EXPECT_TRUE(run.music->isPlaying());
  run.t.RunFor(0.1);
  EXPECT_EQ(finished, (std::vector<bool>{true}));
}

// Every show reports once (analytics, "ad-impression" then "ad-count"); every tap on the
// banner or the install button reports once, counts once and opens the store page, without
// closing the screen or stopping its countdown. (The gate in front of the store page has
// tests of its own.)
TEST(ZuboAdScreens, EachShowAndEachTapReportsOnce) {
  gate_test::GateSwitchedOff noGate;
  AdScreensRun run;
  ASSERT_TRUE(run.inventory->ShowInterstitial(nullptr));
  auto& inter = run.Inter();
  run.t.RunFor(0.5);
  EXPECT_TRUE(run.Tap(inter, "CreativeArea/Banner"));
  EXPECT_TRUE(run.Tap(inter, "InstallButton"));
  run.t.RunFor(0.5);
  EXPECT_TRUE(inter.object().activeSelf());
  EXPECT_EQ(inter.closeTimeText->text, "4");
  EXPECT_EQ(run.Events("inter_show_zubo_ads_"), 1u);
  EXPECT_EQ(run.Events("inter_click"), 2u);
  run.t.RunFor(5);
  EXPECT_TRUE(run.Tap(inter, "CloseButton"));

  ASSERT_TRUE(run.inventory->ShowRewardVideo(nullptr, nullptr));
  auto& video = run.Video();
  run.t.RunFor(0.5);
  EXPECT_TRUE(run.Tap(video, "CreativeArea/Video"));
  EXPECT_TRUE(run.Tap(video, "InstallButton"));
  run.t.RunFor(0.5);
  EXPECT_EQ(run.Events("rv_show_zubo_ads_"), 1u);
  EXPECT_EQ(run.Events("rv_click"), 2u);
  EXPECT_TRUE(video.bannerVideo_VideoPlayer->isPlaying());

  EXPECT_EQ(run.Posted(ConstValue::AdImpression), 2u);
  EXPECT_EQ(run.Posted(ConstValue::AdCount), 2u);
  EXPECT_EQ(run.Posted(ConstValue::AdClick), 4u);
  const auto commands = run.Commands();
  auto first = std::find(commands.begin(), commands.end(), ConstValue::AdImpression);
  ASSERT_NE(first, commands.end());
  EXPECT_EQ(*std::next(first), ConstValue::AdCount);
  EXPECT_EQ(run.t.app().prefs().GetInt(ConstValue::ClickZuboAdCountKey), 4);
  EXPECT_EQ(run.t.host().opened, std::vector<std::string>(4, AdScreensRun::Store));
}

// The store address comes from the server: anything but a web page is never opened.
TEST(ZuboAdScreens, AStoreAddressThatIsNoWebPageIsLoggedAndNotOpened) {
  gate_test::GateSwitchedOff noGate;
  AdScreensRun run;
  auto& screen = run.Inter();
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end", ""}) {
    auto ad = std::make_shared<Orvik::Ads::AdAsset>(nullptr, nullptr, "", "Odd", url);
    screen.Show(ad, nullptr);
    EXPECT_TRUE(run.Tap(screen, "InstallButton"));
  }
  EXPECT_TRUE(run.t.host().opened.empty());
  EXPECT_EQ(run.t.logs().Count("Not opened, not a web address"), 4u);
  EXPECT_EQ(run.t.app().prefs().GetInt(ConstValue::ClickZuboAdCountKey), 4);  // taps still count
}

struct VideoRun : AdScreensRun {
  std::vector<bool> closed;
  Orvik::Ads::VideoRewardAdsFormat* screen = nullptr;
  VideoRun() {
    t.app().time().SetTimeScale(0.5);
    EXPECT_TRUE(inventory->ShowRewardVideo([this] { closed.push_back(true); }, [this] { closed.push_back(false); }));
    screen = &Video();
    t.RunFor(0.1);
  }
  bool Asking() { return screen->stopAdsPopup->object().activeSelf(); }
  bool TapClose() { return Tap(*screen, "CloseButton"); }
  bool TapPopup(const char* button) { return Tap(*screen, std::string("StopPopup/Dialog/") + button); }
  std::string Remaining() { return screen->close_RemainText->text; }
};

// The close is ignored for the first 5 s; at 10 s it holds the video and the count and
// asks; "Keep watching" goes on from the same second.
TEST(ZuboAdScreens, RewardedCloseIsIgnoredAtFirstThenAsksAndResumeContinues) {
  VideoRun run;
  auto& screen = *run.screen;
  EXPECT_TRUE(screen.bannerVideo_VideoPlayer->isPlaying());
  EXPECT_EQ(screen.close_XIcon->color.a, 0.33f);
  run.t.RunFor(2.9);
  EXPECT_TRUE(run.TapClose());
  EXPECT_FALSE(run.Asking());
  EXPECT_EQ(screen.state, RewardVideoState::UnCloseable);
  run.t.RunFor(7);
  EXPECT_EQ(screen.state, RewardVideoState::Closeable);
  EXPECT_EQ(screen.close_XIcon->color.a, 1);
  EXPECT_EQ(run.Remaining(), "20 Seconds Remaining");
  EXPECT_TRUE(run.TapClose());
  EXPECT_TRUE(run.Asking());
  EXPECT_TRUE(screen.bannerVideo_VideoPlayer->isPaused());
  run.t.RunFor(1.2);  // the second under way is counted
  const std::string held = run.Remaining();
  run.t.RunFor(5);
  EXPECT_EQ(run.Remaining(), held);
  EXPECT_EQ(run.TimeScale(), 0);
  EXPECT_TRUE(run.TapPopup("ResumeButton"));
  EXPECT_FALSE(run.Asking());
  EXPECT_TRUE(screen.bannerVideo_VideoPlayer->isPlaying());
  run.t.RunFor(1.05);
  EXPECT_EQ(run.Remaining(), std::to_string(std::stoi(held) - 1) + " Seconds Remaining");
  EXPECT_TRUE(run.closed.empty());
  EXPECT_TRUE(screen.object().activeSelf());
}

// "Stop" closes without the reward and gives the game back.
TEST(ZuboAdScreens, RewardedStopClosesWithoutTheReward) {
  VideoRun run;
  run.t.RunFor(10);
  EXPECT_TRUE(run.TapClose());
  EXPECT_TRUE(run.TapPopup("StopButton"));
  EXPECT_FALSE(run.screen->object().activeSelf());
  EXPECT_EQ(run.TimeScale(), 0.5);
  EXPECT_TRUE(run.music->isPlaying());
  run.t.RunFor(0.1);
  EXPECT_EQ(run.closed, (std::vector<bool>{false}));
}

// Watched to the end: the video gives way to the end card (fading in over 0.25 s), the
// cover shrinks from 530 x 95 to 400 x 95 over 0.15 s, and the close earns the reward.
TEST(ZuboAdScreens, RewardedWatchedToTheEndShowsTheEndCardAndReportsTheReward) {
  VideoRun run;
  auto& screen = *run.screen;
  auto size = [&] { return screen.close_Cover->rectTransform()->sizeDelta(); };
  EXPECT_EQ(size().x, 530);
  EXPECT_FALSE(screen.bannerImage_Image->object().activeSelf());
  run.t.RunFor(29.8);
  EXPECT_EQ(screen.state, RewardVideoState::Closeable);
  run.t.RunFor(0.15);
  EXPECT_EQ(screen.state, RewardVideoState::Complete);
  EXPECT_FALSE(screen.bannerVideo_VideoPlayer->isPlaying());
  EXPECT_TRUE(screen.bannerImage_Image->object().activeSelf());
  EXPECT_GT(size().x, 400);
  EXPECT_LT(screen.bannerImage_Image->color.a, 1);
  run.t.RunFor(0.3);
  EXPECT_EQ(size().x, 400);
  EXPECT_EQ(size().y, 95);
  EXPECT_EQ(screen.bannerImage_Image->color.a, 1);
  EXPECT_EQ(screen.close_RewardText->color.a, 1);
  EXPECT_EQ(screen.close_RemainText->color.a, 0);
  EXPECT_TRUE(run.TapClose());
  EXPECT_FALSE(screen.object().activeSelf());
  EXPECT_EQ(run.TimeScale(), 0.5);
  run.t.RunFor(0.1);
  EXPECT_EQ(run.closed, (std::vector<bool>{true, false}));  // the reward, then the close
}

// A video that never prepares (a broken file) leaves the surface dark; the countdown, the
// end card and the reward still come. A new show drops the old preparation.
TEST(ZuboAdScreens, ABrokenVideoStillCountsDownToTheEndCardAndTheReward) {
  AdScreensRun run;
  auto& screen = run.Video();
  auto banner = run.inventory->GetDefaultAssetIfHas()->Banner();
  auto broken = std::make_shared<Orvik::Ads::AdAsset>(nullptr, banner, "/nowhere/broken.mp4", "Broken", AdScreensRun::Store);
  std::vector<bool> closed;
  screen.Show(broken, [&](bool ok) { closed.push_back(ok); });
  run.t.RunFor(1);
  EXPECT_FALSE(screen.bannerVideo_VideoPlayer->isPrepared());
  screen.Show(broken, [&](bool ok) { closed.push_back(ok); });  // again, while the first still waits
  run.t.RunFor(30.5);
  EXPECT_FALSE(screen.bannerVideo_VideoPlayer->isPlaying());
  EXPECT_EQ(screen.state, RewardVideoState::Complete);
  EXPECT_TRUE(screen.bannerImage_Image->object().activeSelf());
  EXPECT_TRUE(run.Tap(screen, "CloseButton"));
  EXPECT_EQ(closed, (std::vector<bool>{true}));
  EXPECT_EQ(run.Posted(ConstValue::AdImpression), 2u);
}

// Each orientation clones its own templates.
TEST(ZuboAdScreens, TheScreenOrientationChoosesTheTemplate) {
  struct Case {
    int w, h;
    const char *inter, *video;
  };
  for (const Case& c : {Case{1920, 1080, ZuboAdsManager::InterLandscapeTemplate, ZuboAdsManager::VideoLandscapeTemplate},
                        Case{1080, 1920, ZuboAdsManager::InterPortraitTemplate, ZuboAdsManager::VideoPortraitTemplate}}) {
    AdScreensRun run(c.w, c.h);
    EXPECT_EQ(run.Inter().object().name(), c.inter);
    EXPECT_EQ(run.Video().object().name(), c.video);
    EXPECT_EQ(run.Inter().object().parent(), &run.inventory->object());
  }
}

// KeepRatio against a 1000 x 500 reference.
TEST(ZuboAdScreens, KeepRatioCoversFitsOrMatchesTheReference) {
  engine::TestApp t;
  auto& sample = t.world().CreateObject("Sample");
  sample.AddRectTransform().Place({0.5f, 0.5f}, {}, {1000, 500});
  auto& object = t.world().CreateObject("Sized", &sample);
  object.AddRectTransform().Place({0, 0}, {}, {10, 10});
  auto& ratio = object.AddComponent<KeepRatio>();
  ratio.SetSampleRect(&sample);
  struct Case {
    KeepRatio::Mode mode;
    engine::Vec2 content, want;
  };
  const Case cases[] = {
      {KeepRatio::Mode::FullWidth, {200, 200}, {1000, 1000}},  {KeepRatio::Mode::FullHeight, {200, 100}, {1000, 500}},
      {KeepRatio::Mode::FullHeight, {100, 200}, {250, 500}},   {KeepRatio::Mode::FullObject, {400, 100}, {1000, 250}},
      {KeepRatio::Mode::FullObject, {100, 100}, {500, 500}},   {KeepRatio::Mode::FullSample, {400, 100}, {2000, 500}},
      {KeepRatio::Mode::FullSample, {100, 100}, {1000, 1000}},
  };
  for (const Case& c : cases) {
    ratio.SetMode1(c.mode);
    ratio.SetSize(c.content);
    ratio.Resize();
    EXPECT_EQ(ratio.RectTrans().size().x, c.want.x) << static_cast<int>(c.mode);
    EXPECT_EQ(ratio.RectTrans().size().y, c.want.y) << static_cast<int>(c.mode);
    EXPECT_EQ(ratio.RectTrans().anchorMin().x, 0.5f);
  }
  ratio.SetSize({0, 0});  // no content yet: left as it is
  ratio.Resize();
  EXPECT_EQ(ratio.RectTrans().size().x, 1000);
}

}  // namespace
