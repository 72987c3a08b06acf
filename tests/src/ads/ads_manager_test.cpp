#include <gtest/gtest.h>

#include "ads/ads_manager.hpp"
#include "ads/bootstrap.hpp"
#include "ads/const_value.hpp"
#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using engine::LogLevel;
using Orvik::Ads::AdsManager;
using Orvik::Ads::ConstValue;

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
  AdsManager::UseLog(nullptr);
  EXPECT_EQ(capture->Count("Ads log [t]"), 1u);
  EXPECT_TRUE(t.logs().lines().empty());
}

TEST_F(Ads, NoAdOutcomesComeInsideTheCall) {
  AdsManager* ads = AdsManager::Instance();
  ASSERT_TRUE(ads);
  t.RunFor(1);
  EXPECT_FALSE(ads->HasInters());
  EXPECT_FALSE(ads->HasRewardVideo());
  std::vector<std::string> calls;
  ads->ShowInterstitial([&](bool shown) { calls.push_back(shown ? "shown" : "not shown"); });
  ads->ShowRewardVideo([&] { calls.push_back("success"); }, [&] { calls.push_back("closed"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"not shown", "closed"}));
  ads->ShowInterstitial(nullptr);
  ads->ShowRewardVideo(nullptr, nullptr);
  ads->ShowBanner();
  ads->HideBanner();
  ads->DestroyBanner();
  EXPECT_EQ(ads->GetBannerHeight(), 0);
  t.RunFor(1);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Ads, OneFacadeMadeOnFirstUseThatOutlivesSceneLoads) {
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
  EXPECT_EQ(AdsManager::Instance()->object().parent(), &boot.object());
  EXPECT_TRUE(boot.object().persistent());
}

TEST(ConstValue, VideoClipShortPath) {
  EXPECT_EQ(ConstValue::GetVideoClipShortPath(0), "temp_video_0.mp4");
  EXPECT_EQ(ConstValue::GetVideoClipShortPath(12), "temp_video_12.mp4");
}

TEST(AdsWithoutApp, InstanceIsNullAndLogsGoNowhere) {
  EXPECT_EQ(AdsManager::Instance(), nullptr);
  AdsManager::LogError("x", "y");
}

}  // namespace
