/*
 * Plays one interstitial and one rewarded video from the local ad server to their ends, saving a
 * picture of each state on the way. The fixture sets the screen size, record types, templates and
 * video backend before the base SetUp runs. The steps then form one sequence: each tap or wait
 * starts from the state the step before it left, so reordering them changes what the later
 * pictures show. The server's command counts close the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ads/zubo/interstitials_ads_format.hpp"
#include "ads/zubo/stop_reward_ads_popup.hpp"
#include "ads/zubo/video_reward_ads_format.hpp"
#include "core/game_record_types.hpp"
#include "engine/app/app.hpp"
#include "engine/backend/video/ffmpeg_video_backend.hpp"
#include "engine/image/texture.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"
#include "scenes/zubo_ads_templates.hpp"
#include "tests/src/ads/zubo/ad_screens_camera.hpp"
#include "tests/src/ads/zubo/end_to_end_fixture.hpp"

namespace {

using Orvik::Ads::InterstitialsAdsFormat;
using Orvik::Ads::VideoRewardAdsFormat;

// The two screens as the real server's ads bring them up through the inventory: creatives
// downloaded by the curl client, the rewarded video decoded by FFmpeg, each state drawn by
// the software renderer into <test folder>/zubo-screens/ as "server <n> <state>.png".
struct EndToEndScreens : EndToEnd {
  static constexpr int W = 1280, H = 720;

  void SetUp() override {
    t.host().width = W;
    t.host().height = H;
    GameRecordTypes::Register(t.app().resources());  // "GA setting" among them
    ZuboAdsTemplates::Register(t.app().templates());
    t.app().SetVideo(std::make_shared<engine::FfmpegVideoBackend>());
    EndToEnd::SetUp();
  }
  bool Tap(const engine::Component& screen, const std::string& path) {
    return t.Tap("AdsManager/" + screen.object().name() + "/" + path);
  }
  // Unscaled, so a changed time scale would not stretch the 3 s measured with it.
  double Now() { return t.app().time().unscaledTime(); }
};

TEST_F(EndToEndScreens, EachScreenShowsTheServersCreatives) {
  AdScreensCamera camera(t, W, H, "server");
  auto& inventory = StartInventory();
  ASSERT_TRUE(RunUntil([&] { return AllAble(inventory); })) << serverLog.str();
  std::set<std::string> titles;
  // The test does not fix which ad gets picked, so it only asks that the name on screen is one of
  // these titles.
  for (const auto& ad : inventory.AdsStats().Data()) titles.insert(ad.title);

  int interClosed = 0;
  // Adding the flag counts only calls with true; a call with false leaves 0 and fails the check
  // below.
  ASSERT_TRUE(inventory.ShowInterstitial([&](bool shown) { interClosed += shown; }));
  auto* inter = dynamic_cast<InterstitialsAdsFormat*>(inventory.InterAds());
  ASSERT_TRUE(inter);
  EXPECT_EQ(titles.count(inter->nameText->text), 1u) << inter->nameText->text;
  t.RunFor(2.0);
  camera.Take("1 interstitial counting down");
  t.RunFor(3.2);
  camera.Take("2 interstitial closeable");
  EXPECT_TRUE(Tap(*inter, "CloseButton"));
  EXPECT_EQ(interClosed, 1);

  int watched = 0, closed = 0;
  ASSERT_TRUE(inventory.ShowRewardVideo([&] { ++watched; }, [&] { ++closed; }));
  auto* video = dynamic_cast<VideoRewardAdsFormat*>(inventory.VideoRewardAds());
  ASSERT_TRUE(video);
  EXPECT_EQ(titles.count(video->nameText->text), 1u) << video->nameText->text;
  // A picture of the server's clip, decoded on FFmpeg's thread while the manual clock runs.
  auto& player = *video->bannerVideo_VideoPlayer;
  const double shown = Now();
  // Both conditions are needed: the frame arrives in real time from the decoder, while the 3 s
  // pass on the game's clock, about 90 steps of 1/30 s.
  ASSERT_TRUE(RunUntil([&] { return player.hasFrame() && Now() - shown >= 3; }, 1.0 / 30));
  ASSERT_TRUE(player.isPlaying());
  const auto& frame = *player.texture();
  EXPECT_EQ(frame.width(), 320);
  EXPECT_EQ(frame.height(), 180);
  EXPECT_TRUE(std::any_of(frame.pixels().begin(), frame.pixels().end(), [](uint8_t c) { return c > 64; }));
  camera.Take("3 rewarded video playing");

  t.RunFor(7.0);
  // About 10 s in (3 + 7), closing only raises the question. After resuming and 21 s more, the
  // same button ends the show.
  EXPECT_TRUE(Tap(*video, "CloseButton"));
  EXPECT_TRUE(video->stopAdsPopup->object().activeSelf());
  camera.Take("4 rewarded stop question");
  EXPECT_TRUE(Tap(*video, "StopPopup/Dialog/ResumeButton"));
  t.RunFor(21.0);
  camera.Take("5 rewarded end card");
  EXPECT_TRUE(Tap(*video, "CloseButton"));
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(closed, 1);

  // Both shows reached the server.
  ASSERT_TRUE(RunUntil([&] { auto c = Commands(); return c["ad-impression"] == 2 && c["ad-count"] == 2; })) << serverLog.str();
  // The whole map is compared, so an extra command fails too: two shows must not cause a second
  // token or ad-get.
  EXPECT_EQ(Commands(), (std::map<std::string, int>{{"ad-count", 2}, {"ad-get", 1}, {"ad-impression", 2}, {"token", 1}}));
}

}  // namespace
