/*
 * Checks the ads facade at two depths. The Ads fixture has no content, so there is no AdMob
 * record, and the facade must give its no-ad answers inside the call, write its log lines and stay
 * a single object across scenes. The Facade fixture uses the shipped content, so shows pass from
 * the facade through the AdMob client to the test network. There the test closes the shown ad
 * itself, Frames brings the callbacks back to the main loop, and RunFor passes the game time that
 * spaces interstitials.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ads/admob_config.hpp"
#include "ads/ads_admob.hpp"
#include "ads/ads_manager.hpp"
#include "ads/bootstrap.hpp"
#include "ads/const_value.hpp"
#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/time/time.hpp"
#include "platform/ads/test_ad_network.hpp"

namespace {

using engine::LogLevel;
using Orvik::Ads::AdsManager;
using Orvik::Ads::ConstValue;

// `link` is built from `t` and ends before it, so static calls such as AdsManager::Instance find
// this app for the length of one test.
struct Ads : ::testing::Test {
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
};

TEST_F(Ads, LogLinesExactlyAndOnlyWhenEnabled) {
  AdsManager::Log(ConstValue::ZuboAds, "Hello", false);
  EXPECT_TRUE(t.logs().lines().empty());
  AdsManager::Log(ConstValue::ZuboAds, "Hello", true);
  AdsManager::LogError(ConstValue::Banner, "failed");
  auto lines = t.logs().lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "<color=green>Ads log [zubo_ads]:</color> Hello");
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[1].text, "<color=red>Ads log [Banner]:</color> failed");
  EXPECT_EQ(lines[1].level, LogLevel::Error);
}

TEST_F(Ads, LogGoesToTheLogTheFacadeSet) {
  engine::Log other;
  auto capture = std::make_shared<engine::CaptureLogSink>();
  other.AddSink(capture);
  AdsManager::UseLog(&other);
  AdsManager::Log("t", "m", true);
  // The log pointer is shared by all static log calls and `other` is a local, so it is taken back
  // before the test ends; otherwise later lines would go to a destroyed log.
  AdsManager::UseLog(nullptr);
  EXPECT_EQ(capture->Count("Ads log [t]"), 1u);
  // The chosen log replaces the app's own; the line is not written to both.
  EXPECT_TRUE(t.logs().lines().empty());
}

// No content here: the AdMob record is missing, which is said once; nothing is available and
// every show gives its no-ad outcome inside the call.
TEST_F(Ads, NoAdOutcomesComeInsideTheCall) {
  AdsManager* ads = AdsManager::Instance();
  ASSERT_TRUE(ads);
  ASSERT_TRUE(ads->AdmobControl());
  EXPECT_EQ(ads->AdmobControl()->Config(), nullptr);
  EXPECT_EQ(t.logs().Count("Create <color=yellow>Admob config ios</color> SO"), 1u);
  t.RunFor(1);
  EXPECT_FALSE(ads->HasInters());
  EXPECT_FALSE(ads->HasRewardVideo());
  std::vector<std::string> calls;
  ads->ShowInterstitial([&](bool shown) { calls.push_back(shown ? "shown" : "not shown"); });
  ads->ShowRewardVideo([&] { calls.push_back("success"); }, [&] { calls.push_back("closed"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"not shown", "closed"}));
  // Empty callbacks must be accepted on the no-ad path as well.
  ads->ShowInterstitial(nullptr);
  ads->ShowRewardVideo(nullptr, nullptr);
  ads->ShowBanner();
  ads->HideBanner();
  ads->DestroyBanner();
  EXPECT_EQ(ads->GetBannerHeight(), 0);
  t.RunFor(1);
  // A second of frames adds no entry, so an answer given inside the call is not given again later.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Ads, OneFacadeMadeOnFirstUseThatOutlivesSceneLoads) {
  // The scene is empty, so the single root counted below can be nothing but the facade.
  t.app().scenes().Register("Next", [](engine::World&) {});
  AdsManager* ads = AdsManager::Instance();
  EXPECT_EQ(AdsManager::Instance(), ads);
  EXPECT_EQ(ads->object().name(), "AdsManager");
  t.app().scenes().LoadScene("Next");
  t.Step();
  EXPECT_EQ(AdsManager::Instance(), ads);
  EXPECT_EQ(t.world().roots().size(), 1u);
}

TEST_F(Ads, BootstrapHoldsTheFacadeUnderItself) {
  auto& boot = t.world().CreateObject("Ads").AddComponent<Orvik::Ads::Bootstrap>();
  ASSERT_TRUE(AdsManager::Instance());
  // Instance finds the facade that Bootstrap has placed under its own object instead of making
  // another at the root.
  EXPECT_EQ(AdsManager::Instance()->object().parent(), &boot.object());
  EXPECT_TRUE(boot.object().persistent());
}

// The facade over the shipped content and the test-ad network answering at once.
struct Facade : ::testing::Test {
  engine::TestApp t{engine::TestApp::Options{KIBLO_CONTENT_DIR, {}}};
  Orvik::Common::AppLink::Scope link{t.app()};
  platform::ads::TestAdNetwork& net = *Orvik::Common::AppLink::ads();
  AdsManager* ads = nullptr;
  std::vector<std::string> ran;

  // The behaviour is set before Instance makes the facade, so even the first loads have no delay.
  // After three frames an interstitial and a rewarded video are ready, which the tests rely on.
  void SetUp() override {
    platform::ads::TestAdBehaviour instant;
    instant.loadDelay = std::chrono::milliseconds(0);
    net.SetBehaviour(instant);
    ads = AdsManager::Instance();
    Frames(3);
  }
  // Frames once the network has delivered everything it will.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(net.WaitUntilIdle());
      t.Step();
    }
  }
  // Reads the count the facade stores in the app's preferences, not one kept by the test.
  int Shown() { return t.app().prefs().GetInt(ConstValue::ShowAdCountKey); }
  std::function<void(bool)> Inter() {
    return [this](bool ok) { ran.push_back(ok ? "inter(true)" : "inter(false)"); };
  }
};

TEST_F(Facade, OwnsTheAdMobClientWithTheRecordsIntervalsAndForwardsTheBanner) {
  ASSERT_TRUE(ads->AdmobControl());
  ASSERT_TRUE(ads->AdmobControl()->Config());
  // The intervals are copied from the record into fields of the facade, where a test can change
  // them.
  EXPECT_EQ(ads->inter_interval, ads->AdmobControl()->Config()->Inter_Interval());
  EXPECT_EQ(ads->rv_interval, ads->AdmobControl()->Config()->Rv_interval());
  EXPECT_GT(ads->inter_interval, 0);
  EXPECT_EQ(ads->object().GetComponent<Orvik::Ads::AdsAdmob>(), ads->AdmobControl());
  EXPECT_TRUE(ads->HasInters());
  EXPECT_TRUE(ads->HasRewardVideo());
  EXPECT_TRUE(ads->HasRewardInter());

  EXPECT_EQ(ads->GetBannerHeight(), 0);
  ads->ShowBanner();
  // Asked twice before the load is in, the banner must still give one load and one show.
  ads->ShowBanner();
  Frames(3);
  EXPECT_EQ(net.CountCalls("Banner.Load"), 1);
  EXPECT_EQ(net.CountCalls("Banner.Show"), 1);
  EXPECT_GT(ads->GetBannerHeight(), 0);
  ads->HideBanner();
  EXPECT_EQ(net.CountCalls("Banner.Hide"), 1);
  ads->DestroyBanner();
  EXPECT_EQ(net.CountCalls("Banner.Destroy"), 1);
  EXPECT_EQ(ads->GetBannerHeight(), 0);
}

// The counter moves when the show starts; a second interstitial within inter_interval seconds
// of game time is refused inside the call, one after it shows.
TEST_F(Facade, InterstitialsAreSpacedByInterIntervalOfGameTime) {
  ads->ShowInterstitial(Inter());
  EXPECT_EQ(net.CountCalls("Interstitial.Show"), 1);
  EXPECT_EQ(Shown(), 1);
  EXPECT_TRUE(ran.empty());
  net.CloseShownAd(false);
  Frames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"inter(true)"}));
  // HasRewardInter looks past the spacing, so it can show that an ad is loaded. The refusal that
  // follows is then due to the interval alone.
  ASSERT_TRUE(ads->HasRewardInter());  // the next one is in

  ads->ShowInterstitial(Inter());
  EXPECT_EQ(ran.back(), "inter(false)");
  // Stops about 2 s short of the interval. The 5 s at time scale 0 would carry it over if they
  // counted; the 2.5 s at normal speed do.
  t.RunFor(ads->inter_interval - 2, 4);
  EXPECT_FALSE(ads->HasInters());
  t.app().time().SetTimeScale(0);  // a paused game's time does not count
  t.RunFor(5, 4);
  EXPECT_FALSE(ads->HasInters());
  t.app().time().SetTimeScale(1);
  t.RunFor(2.5, 4);
  ads->ShowInterstitial(Inter());
  EXPECT_EQ(net.CountCalls("Interstitial.Show"), 2);
  EXPECT_EQ(Shown(), 2);
}

// A rewarded video pushes the next interstitial back by rv_interval, and counts as a show.
TEST_F(Facade, ARewardedVideoHoldsInterstitialsBackByRvInterval) {
  // Changed on the facade after the record was read, so the numbers below hold whatever the
  // shipped record says.
  ads->rv_interval = 45;
  int available = 0;
  // Assigned after SetUp, when the first video is already in, so the one call counted belongs to
  // the video loaded after the close.
  ads->OnRewardAvailable = [&] { ++available; };
  ads->ShowRewardVideo([&] { ran.push_back("success"); }, [&] { ran.push_back("closed"); });
  EXPECT_EQ(Shown(), 1);
  net.CloseShownAd(true);
  Frames(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"success", "closed"}));
  EXPECT_EQ(available, 1);  // the next video has loaded
  // 44 s of the 45 leave the interstitial refused; 1.5 s more pass the interval and it shows.
  t.RunFor(44, 4);
  ads->ShowInterstitial(Inter());
  EXPECT_EQ(ran.back(), "inter(false)");
  EXPECT_EQ(net.CountCalls("Interstitial.Show"), 0);
  t.RunFor(1.5, 4);
  ads->ShowInterstitial(Inter());
  EXPECT_EQ(net.CountCalls("Interstitial.Show"), 1);
  EXPECT_EQ(Shown(), 2);
}

// With no fill anywhere: nothing available, the no-ad outcomes inside the call, no counter.
TEST_F(Facade, WithNothingLoadedTheNoAdOutcomesComeAtOnce) {
  platform::ads::TestAdBehaviour none;
  none.loadDelay = std::chrono::milliseconds(0);
  none.fill = platform::ads::TestAdBehaviour::Fill::No;
  // Both formats are already loaded at this point, so each has to be shown and closed once; the
  // loads that follow get no fill.
  net.SetBehaviour(none);
  ads->ShowInterstitial(Inter());  // takes the loaded one
  net.CloseShownAd(false);
  ads->ShowRewardVideo(nullptr, nullptr);
  net.CloseShownAd(false);
  Frames(3);
  // Longer than both intervals together, so the answers below cannot come from the spacing.
  t.RunFor(ads->inter_interval + ads->rv_interval + 1, 4);
  ran.clear();
  EXPECT_FALSE(ads->HasInters());
  EXPECT_FALSE(ads->HasRewardVideo());
  ads->ShowInterstitial(Inter());
  ads->ShowRewardVideo([&] { ran.push_back("success"); }, [&] { ran.push_back("closed"); });
  EXPECT_EQ(ran, (std::vector<std::string>{"inter(false)", "closed"}));
  // The two shows that used up the loaded ads; the refused ones did not count.
  EXPECT_EQ(Shown(), 2);
}

TEST(ConstValue, VideoClipShortPath) {
  EXPECT_EQ(ConstValue::GetVideoClipShortPath(0), "temp_video_0.mp4");
  EXPECT_EQ(ConstValue::GetVideoClipShortPath(12), "temp_video_12.mp4");
}

TEST(AdsWithoutApp, InstanceIsNullAndLogsGoNowhere) {
  // No link scope is alive here, so Instance gives null instead of making a facade, and the log
  // call has to return without an app to write to.
  EXPECT_EQ(AdsManager::Instance(), nullptr);
  AdsManager::LogError("x", "y");
}

}  // namespace
