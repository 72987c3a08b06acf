/*
 * Runs the ad inventory against a fake HTTP client and simulated time, and checks what it
 * downloads, keeps on disk, shows and reports. A test first sets the server's answers, then starts
 * the inventory, then hands over the push token, which releases the first request. From there it
 * steps the app until a log line or a readiness query shows that the wanted state is reached. What
 * outlives a run is the folder of default files and the preferences, so the tests about defaults
 * open two runs on one folder. The log texts are part of what is checked, so rewording a message
 * breaks tests here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/download_assets.hpp"
#include "ads/zubo/download_tex.hpp"
#include "ads/zubo/interstitial_screen.hpp"
#include "ads/zubo/video_reward_screen.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/file_lib.hpp"
#include "common/random_master.hpp"
#include "engine/scene/world.hpp"
#include "engine/log/log_sinks.hpp"
#include "engine/store/preference_store.hpp"
#include "zubo_fixture.hpp"

namespace {

using engine::FakeHttpAnswer;
using Orvik::Ads::ConstValue;
using Orvik::Ads::ZuboAdsManager;
using Orvik::Common::FileLib;
using Strings = std::vector<std::string>;

// The copies the next start loads, as opposed to the temp files that belong to the ads of the
// current list.
constexpr const char* kFilesDefault[] = {"default_icon.png", "default_banner.png", "default_video.mp4"};

// Gives the green form of a line only. Messages logged in red are spelled out with their markup
// where a test looks for them.
std::string Line(const std::string& msg) { return "<color=green>Ads log [zubo_ads]:</color> " + msg; }

// A data folder kept across the runs of one test.
struct DataFolder {
  // The test's name keeps two tests of one process apart. It is read from the running test, so a
  // DataFolder can only be made inside a test body: outside one, current_test_info() is null.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("kiblo-zubo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Cleared before use, because files left by a run that ended without its destructor would be
  // loaded as stored defaults.
  DataFolder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  // A test declares its DataFolder before its runs, so the runs are destroyed first and the folder
  // goes last.
  ~DataFolder() { std::filesystem::remove_all(path); }
};

// The first run lives in an inner scope so that it is torn down before the second opens the same
// folder. Whatever the second one knows about the ad has therefore come from disk and preferences.
TEST(ZuboInventory, TheFirstRunStoresTheFirstAdAndTheNextStartsWithIt) {
  DataFolder data;
  {
    ZuboRun run(data.path);
    run.ServeChain(ZuboRun::AdList({ZuboRun::Ad("Sunny Farm")}));
    run.ServeCreatives("Sunny Farm");
    auto& inventory = run.StartInventory();
    // On an empty folder each of the five items gets its own line, so the check does not stop at
    // the first one missing.
    for (const char* item : {"Icon", "Banner", "Video", "Title", "Url install"})
      EXPECT_TRUE(run.t.logs().Contains(Line(std::string("Load default asset fail: ") + item))) << item;
    EXPECT_FALSE(inventory.HasAds());
    EXPECT_TRUE(run.http.sent().empty());  // nothing before the push token
    run.TakeToken();
    EXPECT_TRUE(run.t.logs().Contains(Line("Get token success: ")));
    ASSERT_TRUE(run.t.RunUntil([&] { return inventory.HasAdsFromServer(); }, 5));
    EXPECT_EQ(run.Commands(), (Strings{"token", "ad-get"}));
    // Counting exactly one of each also catches a chain or a download that runs twice.
    for (const char* line : {"Updating user data ...", "Updated user data => Requesting ads infor", "Requested ads infor",
                             "Requesting ads assets ...", "Download success: icon", "Download success: banner",
                             "Download success: video clip", "Request ads assets success: 0", "Override default assets"})
      EXPECT_EQ(run.t.logs().Count(Line(line)), 1u) << line;
    for (const char* file : kFilesDefault) EXPECT_TRUE(FileLib::CheckFileOnDisk(file)) << file;
    // The default video is a byte for byte copy of the first ad's temp file.
    EXPECT_EQ(*FileLib::LoadFileOnDisk("default_video.mp4"), *FileLib::LoadFileOnDisk("temp_video_0.mp4"));
    EXPECT_EQ(run.t.app().prefs().GetString(ConstValue::DefaultTitleKey), "Sunny Farm");
    EXPECT_EQ(run.t.app().prefs().GetString(ConstValue::DefaultUrlGameKey), "https://store.test/Sunny-Farm");
  }
  ZuboRun next(data.path);
  // The list is empty and no token is taken in this run, so the server cannot be the source of the
  // ad found below.
  next.ServeChain(ZuboRun::AdList({}));
  auto& inventory = next.StartInventory();
  EXPECT_TRUE(next.t.logs().Contains(Line("Load default asset success")));
  EXPECT_FALSE(next.t.logs().Contains("Load default asset fail"));
  EXPECT_TRUE(next.http.sent().empty());
  // HasAds accepts the stored defaults, while HasAdsFromServer stays false until an ad of the
  // current list is ready.
  EXPECT_TRUE(inventory.HasAds());
  EXPECT_FALSE(inventory.HasAdsFromServer());
  auto ad = inventory.GetDefaultAssetIfHas();
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->Able());
  EXPECT_EQ(ad->NameGame(), "Sunny Farm");
  // Three pixels is the width of the icon served in the first run, so this shows that the stored
  // file was decoded again.
  EXPECT_EQ(ad->Icon()->texture->width(), 3);
  EXPECT_EQ(ad->FullPathVideoClip(), FileLib::ConvertShortPathToFullPath("default_video.mp4"));
}

// The defaults are used as a whole or not at all: four of the five items are in place here and the
// icon alone is missing.
TEST(ZuboInventory, DefaultsWithOneItemMissingAreNotUsed) {
  DataFolder data;
  {
    ZuboRun run(data.path);
    auto& prefs = run.t.app().prefs();
    prefs.SetString(ConstValue::DefaultTitleKey, "A game");
    prefs.SetString(ConstValue::DefaultUrlGameKey, "https://store.test/a");
    // Written out before the run ends, so that the second run on this folder can read the two
    // texts.
    prefs.Save();
    const std::string png = ZuboRun::Png(2);
    const std::vector<uint8_t> bytes(png.begin(), png.end());
    FileLib::SaveFileOnDisk("default_banner.png", bytes);
    // These are PNG bytes under a video name. The start still complains about the icon only, so
    // loading the defaults does not look into the video's content.
    FileLib::SaveFileOnDisk("default_video.mp4", bytes);
  }
  ZuboRun run(data.path);
  auto& inventory = run.StartInventory();
  EXPECT_FALSE(inventory.IsDefaultAssetsAble());
  // One line in total means that the other four items were found.
  EXPECT_EQ(run.t.logs().Count("Load default asset fail"), 1u);
  EXPECT_TRUE(run.t.logs().Contains(Line("Load default asset fail: Icon")));
}

TEST(ZuboInventory, TwoAdsCompleteOneNotificationAndTheDefaultsOverwrittenOnce) {
  ZuboRun run;
  run.ServeChain(ZuboRun::AdList({ZuboRun::Ad("First", 1), ZuboRun::Ad("Second", 2)}));
  // The icon widths differ, 3 for the first ad and 5 for the second, so the default icon's width
  // tells which ad it came from.
  run.ServeCreatives("First", 3);
  // The second ad's video comes in three polls, so the first ad is whole first.
  run.ServeCreatives("Second", 5);
  // Has to follow ServeCreatives, whose answer for this address it replaces.
  run.http.Answer("https://cdn.test/Second/video.mp4", FakeHttpAnswer::Ok(ZuboRun::Mp4("Second"), 4));
  auto& inventory = run.StartInventory();
  int notified = 0;
  // Added before the token is taken, so no notification can come before the counter listens.
  inventory.UpdateAdsAssets().Add([&] { ++notified; });
  run.TakeToken();
  ASSERT_TRUE(run.t.RunUntil([&] {
    auto& list = inventory.ListAdAssets();
    return list.size() == 2 && list[0]->Able() && list[1]->Able();
  }, 5));
  // Both ads are able by now. The extra second gives a second notification or a second overwrite
  // the time to show up.
  run.t.RunFor(1);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(run.t.logs().Count(Line("Override default assets")), 1u);
  EXPECT_EQ(run.t.logs().Count(Line("Request ads assets success: 0")), 1u);
  EXPECT_EQ(run.t.logs().Count(Line("Request ads assets success: 1")), 1u);
  EXPECT_EQ(run.t.app().prefs().GetString(ConstValue::DefaultTitleKey), "First");
  EXPECT_EQ(*FileLib::LoadFileOnDisk("default_video.mp4"), *FileLib::LoadFileOnDisk("temp_video_0.mp4"));
  // Decoding the stored icon gives width 3, the first ad's. A width of 5 would mean that the
  // second ad had overwritten it.
  auto icon = FileLib::ConvertBytesToSprite(*FileLib::LoadFileOnDisk("default_icon.png"));
  EXPECT_EQ(icon->texture->width(), 3);
}

// Stand-ins for the two ad screens: they note what they were asked to show and close when
// the test says.
struct FakeInterstitial : engine::Component, Orvik::Ads::InterstitialScreen {
  std::vector<std::string> shown;
  // Holds the callback of the latest Show only; an earlier one is dropped when the next Show
  // replaces it.
  std::function<void()> close;
  void Show(std::shared_ptr<Orvik::Ads::AdAsset> asset, std::function<void()> onComplete) override {
    shown.push_back(asset->NameGame());
    close = std::move(onComplete);
  }
};
struct FakeVideo : engine::Component, Orvik::Ads::VideoRewardScreen {
  // The flag passed here decides whether the inventory calls the success callback before the
  // closed one.
  std::function<void(bool)> close;
  void Show(std::shared_ptr<Orvik::Ads::AdAsset>, std::function<void(bool)> onComplete) override {
    close = std::move(onComplete);
  }
};

// The screen component sits on a child of the object the template returns, so the inventory has to
// search below that object to find it. The lambda captures nothing, so a registered template does
// not depend on the arguments of this call.
template <class Screen>
void RegisterScreen(ZuboRun& run, const char* name) {
  run.t.app().templates().Register(name, [](engine::World& world, engine::SceneObject* parent) -> engine::SceneObject& {
    auto& top = world.CreateObject("Screen", parent);
    world.CreateObject("Body", &top).AddComponent<Screen>();
    return top;
  });
}

// The third ad gets no creatives, so it is on the list but never able, and the draw has to pass it
// over.
TEST(ZuboInventory, ShowsDrawAmongTheAbleAdsAndReportWhenTheScreenCloses) {
  ZuboRun run;
  run.ServeChain(ZuboRun::AdList({ZuboRun::Ad("One", 1), ZuboRun::Ad("Two", 2), ZuboRun::Ad("Never", 3)}));
  run.ServeCreatives("One");
  run.ServeCreatives("Two");
  RegisterScreen<FakeInterstitial>(run, ZuboAdsManager::InterLandscapeTemplate);  // 1920 x 1080: landscape
  RegisterScreen<FakeVideo>(run, ZuboAdsManager::VideoLandscapeTemplate);
  auto& inventory = run.StartInventory();
  run.TakeToken();
  ASSERT_TRUE(run.t.RunUntil([&] { return inventory.ListAdAssets().size() == 3 && inventory.ListAdAssets()[1]->Able(); }, 5));

  std::vector<bool> finished;
  // With an even draw between two ads, the chance that one of them is missed in 30 shows is 2 /
  // 2^30, about one in 537 million, so the two counts below do not make the test flaky.
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(inventory.ShowInterstitial([&](bool ok) { finished.push_back(ok); }));
  auto* screen = inventory.object().GetComponentInChildren<FakeInterstitial>(true);
  ASSERT_TRUE(screen);
  // InterAds() gives the interface, which is a different base of the fake than the component is,
  // so the cast is needed to compare the two pointers.
  EXPECT_EQ(screen, dynamic_cast<FakeInterstitial*>(inventory.InterAds()));  // one screen, kept
  EXPECT_EQ(std::count(screen->shown.begin(), screen->shown.end(), "Never"), 0);
  EXPECT_GT(std::count(screen->shown.begin(), screen->shown.end(), "One"), 0);
  EXPECT_GT(std::count(screen->shown.begin(), screen->shown.end(), "Two"), 0);
  EXPECT_TRUE(finished.empty());  // not inside the call
  screen->close();
  // One result for 30 shows, because the fake kept only the last callback. It also shows that the
  // result comes from the closing and not from the call.
  EXPECT_EQ(finished, (std::vector<bool>{true}));
  EXPECT_TRUE(run.t.logs().Contains("<color=green>Ads log [Interstitial]:</color> Show start.."));

  std::vector<std::string> calls;
  EXPECT_TRUE(inventory.ShowRewardVideo([&] { calls.push_back("success"); }, [&] { calls.push_back("closed"); }));
  auto* video = inventory.object().GetComponentInChildren<FakeVideo>(true);
  ASSERT_TRUE(video);
  // A video seen to its end reports success first and closed second; one broken off, as below,
  // reports closed alone.
  video->close(true);
  EXPECT_EQ(calls, (Strings{"success", "closed"}));
  calls.clear();
  EXPECT_TRUE(inventory.ShowRewardVideo([&] { calls.push_back("success"); }, [&] { calls.push_back("closed"); }));
  video->close(false);
  EXPECT_EQ(calls, (Strings{"closed"}));
  EXPECT_TRUE(run.t.logs().Contains("<color=green>Ads log [RewardVideo]:</color> Show start..."));
}

// The seconds of real time from each failed attempt to the next attempt's request.
struct Schedule {
  // Both lists hold unscaled app time taken after a step. The wait after the attempt at index k is
  // sends[k + 1] - fails[k].
  std::vector<double> sends, fails;
};

TEST(ZuboInventory, ACreativeFailingEveryTimeKeepsItsScheduleAndASuccessStartsItOver) {
  ZuboRun run;
  run.ServeChain(ZuboRun::AdList({ZuboRun::Ad("Flaky")}));
  run.ServeCreatives("Flaky");
  const std::string icon = "https://cdn.test/Flaky/icon.png";
  // Replaces the icon's answer only, so the banner and the video still succeed and the schedule
  // measured is the icon's alone.
  run.http.Answer(icon, FakeHttpAnswer::Status(500, "down"));
  auto& inventory = run.StartInventory();
  run.TakeToken();
  Schedule s;
  size_t fails = 0;
  // A quarter of a second is exact in binary and each wait is a multiple of it, so the sums carry
  // no rounding error and the 1e-6 tolerance below holds.
  const double dt = 0.25;
  // The fifteen waits add up to 3477 s, so 4000 s leaves room for the schedule and still ends the
  // loop if the retries stop.
  while (s.sends.size() < 16 && run.t.app().time().unscaledTime() < 4000) {
    const size_t before = run.Sent(icon);
    run.t.Step(dt);
    const double now = run.t.app().time().unscaledTime();
    if (run.Sent(icon) > before) s.sends.push_back(now);
    // A failure can only be seen from the outside through its log line, so a growing count marks
    // the step in which an attempt failed.
    const size_t failed = run.t.logs().Count("<color=red>Ads log [zubo_ads]:</color> Download fail: icon");
    if (failed > fails) {
      fails = failed;
      s.fails.push_back(now);
    }
    if (s.sends.size() == 15 && s.fails.size() == 15) {
      // The 16th attempt succeeds, after the wait that stays at 600 s.
      run.http.Answer(icon, FakeHttpAnswer::Ok(ZuboRun::Png(3)));
    }
  }
  ASSERT_EQ(s.sends.size(), 16u);
  const std::vector<double> waits = {2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600, 600, 600};
  // For k = 0 this is the second request minus the first failure, 2 s; for k = 14 it is the
  // sixteenth request minus the fifteenth failure, 600 s.
  for (size_t k = 0; k < waits.size(); ++k) EXPECT_NEAR(s.sends[k + 1] - s.fails[k], waits[k], 1e-6) << "attempt " << k + 1;
  // One entry longer than the waits, since the first attempt is announced too, with 0 s. The retry
  // number stops at 13, so the last three attempts write the same text, "600s, retry=13", which is
  // why the count is checked with "at least one".
  const std::vector<int> logged = {0, 2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600, 600, 600};
  for (size_t k = 0; k < logged.size(); ++k) {
    const std::string line = Line("Will Request after " + std::to_string(logged[k]) + "s, retry=" +
                                  std::to_string(std::min<size_t>(k, 13)) + ", name=icon");
    EXPECT_GE(run.t.logs().Count(line), 1u) << line;
  }
  ASSERT_TRUE(run.t.RunUntil([&] { return inventory.HasAdsFromServer(); }, 2, 4));
  auto* download = inventory.ListAdAssets()[0]->DownloadIcon();
  EXPECT_TRUE(download->IsDownloaded());
  // Back at 0, so a later failure would begin again with the shortest wait.
  EXPECT_EQ(download->RetryTurn(), 0);
  EXPECT_FALSE(download->IsRequesting());
  // The other creatives came on the first attempt.
  EXPECT_EQ(run.Sent("https://cdn.test/Flaky/banner.png"), 1u);
}

TEST(ZuboInventory, OfflineAnAttemptWaitsForTheConnectionThenGoesAtOnce) {
  ZuboRun run;
  run.ServeChain(ZuboRun::AdList({ZuboRun::Ad("Later")}));
  run.ServeCreatives("Later");
  auto& inventory = run.StartInventory();
  run.TakeToken();
  // Stops as soon as the downloads are announced, before the icon's request is out, so that the
  // connection is lost in between.
  ASSERT_TRUE(run.t.RunUntil([&] { return run.t.logs().Contains("Requesting ads assets ..."); }, 2));
  run.t.host().SetReachability(engine::Reachability::NotReachable);
  run.t.RunFor(30);
  EXPECT_EQ(run.Sent("https://cdn.test/Later/icon.png"), 0u);
  EXPECT_TRUE(run.t.logs().Contains("<color=red>Ads log [zubo_ads]:</color> Request icon: Waiting for internet..."));
  run.t.host().SetReachability(engine::Reachability::ViaLocalAreaNetwork);
  run.t.Step();
  run.t.Step();
  // Exactly one request: the 30 s without a connection did not pile up attempts.
  EXPECT_EQ(run.Sent("https://cdn.test/Later/icon.png"), 1u);
  ASSERT_TRUE(run.t.RunUntil([&] { return inventory.HasAdsFromServer(); }, 2));
}

TEST(ZuboInventory, ServerTextsAreUntrustedAVideoThatIsNoMp4IsNotKept) {
  ZuboRun run;
  std::string ad = ZuboRun::Ad("Odd");
  // A well-formed address, but not one of a web page. The inventory has to drop it and keep the
  // ad.
  ad.replace(ad.find("https://store.test/Odd"), std::string("https://store.test/Odd").size(), "javascript:alert(1)");
  // The \n and \t are two characters each in this raw string and become a line break and a tab
  // when the JSON is parsed. The expected name has its outer blanks trimmed and the break turned
  // into a space, while the tags stay as plain text.
  ad.replace(ad.find(R"("title":"Odd")"), std::string(R"("title":"Odd")").size(), R"("title":"  Odd\n<b>Game</b>\t")");
  run.ServeChain(ZuboRun::AdList({ad}));
  run.ServeCreatives("Odd");
  // The request itself succeeds, so only a look at the content can make this download fail.
  run.http.Answer("https://cdn.test/Odd/video.mp4", FakeHttpAnswer::Ok("<html>not a video</html>"));
  auto& inventory = run.StartInventory();
  run.TakeToken();
  ASSERT_TRUE(run.t.RunUntil([&] { return run.t.logs().Contains("Download fail: video clip"); }, 5));
  ASSERT_EQ(inventory.ListAdAssets().size(), 1u);
  auto& asset = *inventory.ListAdAssets()[0];
  EXPECT_EQ(asset.UrlGame(), "");
  EXPECT_EQ(asset.NameGame(), "Odd <b>Game</b>");
  EXPECT_TRUE(run.t.logs().Contains("The store address of \"Odd <b>Game</b>\" is no web address; ignored"));
  EXPECT_FALSE(FileLib::CheckFileOnDisk("temp_video_0.mp4"));
  EXPECT_FALSE(asset.Able());

  // A good video later: the ad becomes able, with nothing to open on a tap.
  run.http.Answer("https://cdn.test/Odd/video.mp4", FakeHttpAnswer::Ok(ZuboRun::Mp4("Odd")));
  // Nothing is called here to start the download again; the inventory's own retry picks up the new
  // answer.
  ASSERT_TRUE(run.t.RunUntil([&] { return inventory.HasAdsFromServer(); }, 5));
  // The fallback "unset" tells an address stored as empty from a key that was never written.
  EXPECT_EQ(run.t.app().prefs().GetString(ConstValue::DefaultUrlGameKey, "unset"), "");
}

TEST(ZuboInventory, AFailedChainIsLoggedAndTriedAgainByTheNextShow) {
  ZuboRun run;
  run.http.Answer(ZuboRun::Api("token"), FakeHttpAnswer::Status(500, R"({"code":500})"));
  auto& inventory = run.StartInventory();
  run.TakeToken();
  run.t.RunFor(1);
  EXPECT_TRUE(run.t.logs().Contains(Line(R"(Updating user data fail: {"code":500})")));
  // The chain stops at the failed "token"; "ad-get" is not asked for.
  EXPECT_EQ(run.Commands(), (Strings{"token"}));

  // The code is a string here, and ad_count is 3 beside an empty data list, so the count checked
  // below can only come from the answer's own field.
  run.ServeChain(R"({"code":"200","ad_count":3,"data":[]})");
  bool closed = false;
  // The show fails at once and calls onClosed before it returns; a null success callback is
  // accepted. The same call starts the chain again, which the next second lets run.
  EXPECT_FALSE(inventory.ShowRewardVideo(nullptr, [&] { closed = true; }));
  EXPECT_TRUE(closed);
  EXPECT_TRUE(run.t.logs().Contains(
      "<color=green>Ads log [RewardVideo]:</color> Show failed: ad not ready. Invoke onClosed callback."));
  run.t.RunFor(1);
  EXPECT_EQ(run.Commands(), (Strings{"token", "token", "ad-get"}));
  EXPECT_TRUE(inventory.IsInforAdsAble());
  EXPECT_EQ(inventory.AdsStats().Ad_count(), 3);
  EXPECT_TRUE(inventory.ListAdAssets().empty());
  EXPECT_EQ(run.Sent(ZuboRun::Geo), 1u);  // the record of the first try is kept

  // With the list received and empty, a show fails and asks for nothing more.
  bool shown = true;
  // The flag starts as true, so finding it false proves that the callback ran.
  EXPECT_FALSE(inventory.ShowInterstitial([&](bool ok) { shown = ok; }));
  EXPECT_FALSE(shown);
  run.t.RunFor(1);
  EXPECT_EQ(run.Commands().size(), 3u);
}

// Two ways to be off: ads blocked in the settings, and no settings record at all.
TEST(ZuboInventory, SwitchedOffOrWithoutSettingsNothingStarts) {
  {
    ZuboRun run;
    run.config().isBlockAds = true;
    auto& inventory = run.StartInventory();
    run.TakeToken();
    run.t.RunFor(1);
    EXPECT_TRUE(run.http.sent().empty());
    EXPECT_FALSE(run.t.logs().Contains("Load default asset"));
    bool success = false, closed = false;
    // With ads blocked the player still gets the reward: success is called and closed is not,
    // although the return value says that nothing was shown.
    EXPECT_FALSE(inventory.ShowRewardVideo([&] { success = true; }, [&] { closed = true; }));
    EXPECT_TRUE(success);
    EXPECT_FALSE(closed);
  }
  engine::TestApp bare;  // no content: no settings record
  Orvik::Common::AppLink::Scope link{bare.app()};
  auto& inventory = bare.world().CreateObject("AdsManager").AddComponent<ZuboAdsManager>();
  inventory.Setup();
  // The missing record costs one warning, and the inventory still answers the later calls instead
  // of failing on them.
  EXPECT_EQ(bare.logs().Count("Not found: Zubo Ads config", engine::LogLevel::Warning), 1u);
  bool finished = true;
  EXPECT_FALSE(inventory.ShowInterstitial([&](bool ok) { finished = ok; }));
  EXPECT_FALSE(finished);
  EXPECT_FALSE(inventory.HasAdsFromServer());
}

// StartInventory is not called here: the facade adds the inventory to its own object, and taking
// the token is enough to set it going.
TEST(ZuboInventory, TheAdsFacadeStartsItWhenTheAppCanReachAServer) {
  ZuboRun run;
  run.ServeChain(ZuboRun::AdList({ZuboRun::Ad("Facade")}));
  run.ServeCreatives("Facade");
  auto* facade = Orvik::Ads::AdsManager::Instance();
  ASSERT_TRUE(facade);
  auto* inventory = facade->object().GetComponent<ZuboAdsManager>();
  ASSERT_TRUE(inventory);
  run.TakeToken();
  ASSERT_TRUE(run.t.RunUntil([&] { return inventory->HasAdsFromServer(); }, 5));
  EXPECT_EQ(run.Commands(), (Strings{"token", "ad-get"}));

  engine::TestApp offline;  // no HTTP client: no inventory
  Orvik::Common::AppLink::Scope link{offline.app()};
  auto& other = offline.world().CreateObject("Ads").AddComponent<Orvik::Ads::AdsManager>();
  EXPECT_FALSE(other.object().GetComponent<ZuboAdsManager>());
}

}  // namespace
