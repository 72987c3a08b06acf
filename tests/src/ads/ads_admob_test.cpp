/*
 * Drives the AdMob client against the test ad network and checks both the calls that reach the
 * network and the callbacks that reach the game. A Client writes a config record to a temporary
 * folder, links the app, sets the network's behaviour and runs Setup. Network answers arrive on
 * another thread and are handled in a later step, so Frame waits for the network to go idle before
 * it steps. Results are read from the network's call list, the captured log and the `ran` list
 * that the Note callbacks fill. The last test checks the config record alone, with no app linked.
 */
#include "ads/ads_admob.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/admob_config.hpp"
#include "common/app_link.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "platform/ads/test_ad_network.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Orvik::Ads::AdmobConfig;
using Orvik::Ads::AdsAdmob;
using Orvik::Ads::BannerSizeOp;
using platform::ads::TestAdBehaviour;
using Ran = std::vector<std::string>;
using Json = nlohmann::json;

// The unit ids expected in load requests. With useTestID set, the interstitial one wins over the
// record's own interID, as the last test checks.
constexpr const char* TestInter = "ca-app-pub-3940256099942544/4411468910";
constexpr const char* TestReward = "ca-app-pub-3940256099942544/1712485313";

// A content folder holding only the desktop's AdMob record: the shipped one with `changes`
// over it (null: no record at all).
struct Content {
  fs::path dir;
  explicit Content(const nlohmann::json& changes) {
    static std::atomic<int> n{0};
    // The process id keeps parallel test processes apart and the counter keeps the clients of one
    // process apart: in process 812 the second folder ends in "812-1".
    dir = fs::temp_directory_path() / ("kiblo-admob-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    // Process ids come round again, and a record left by an earlier process would spoil the tests
    // that need none.
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (changes.is_null()) return;
    std::ifstream in(fs::path(KIBLO_CONTENT_DIR) / "Admob config ios.json");
    nlohmann::json record = nlohmann::json::parse(in);
    // Replaces or adds top-level keys and keeps the rest, so {"isBlockAds": true} changes that one
    // field and an empty object leaves the shipped record as it is.
    record.update(changes);
    // The temporary stream closes at the end of this statement, so the record is fully on disk
    // before the app looks for it.
    std::ofstream(dir / "Admob config ios.json") << record.dump(2);
  }
  ~Content() {
    std::error_code ec;
    // The overload with an error code reports a failure instead of throwing it; an exception
    // leaving a destructor would end the whole test run.
    fs::remove_all(dir, ec);
  }
};

// The member order matters: the content must be on disk before `t` takes its folder, `link` needs
// `t`, and `net` is fetched through the link. Destruction runs backwards, so the app is gone
// before its folder is deleted.
struct Client {
  Content content;
  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  platform::ads::TestAdNetwork& net = *Orvik::Common::AppLink::ads();
  AdsAdmob* admob = nullptr;
  Ran ran;

  explicit Client(const nlohmann::json& changes = nlohmann::json::object(), TestAdBehaviour behaviour = Instant(),
                  engine::PlatformKind platform = engine::PlatformKind::Linux)
      : content(changes), t(engine::TestApp::Options{content.dir, {}}) {
    // Platform and behaviour go in before the component is made, because the record is looked up
    // by platform and the first requests follow from Setup.
    t.host().SetPlatform(platform);
    net.SetBehaviour(behaviour);
    admob = &t.world().CreateObject("AdsManager").AddComponent<AdsAdmob>();
    admob->Setup();
  }
  // Even with no load delay the answers come on the network's own thread, so a test has to wait
  // and step before it looks for them.
  static TestAdBehaviour Instant() {
    TestAdBehaviour b;
    b.loadDelay = 0ms;
    return b;
  }
  // One frame once the network has delivered everything it will.
  void Frame(double dt = 1.0 / 60) {
    // A failed wait returns from Frame alone: the step is skipped, but the calling test goes on.
    ASSERT_TRUE(net.WaitUntilIdle());
    t.Step(dt);
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // The callback holds a pointer to this client and must not run after it is gone; the text is
  // copied, so a temporary is fine.
  std::function<void()> Note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
  // Puts the answer into the entry, so NoteBool("inter") called with false records "inter(false)".
  std::function<void(bool)> NoteBool(std::string what) {
    return [this, what](bool ok) { ran.push_back(what + (ok ? "(true)" : "(false)")); };
  }
  size_t Lines(const std::string& text) { return t.logs().Count(text); }
};

TEST(AdsAdmob, StartsChildDirectedAndLoadsBothFullScreenFormatsWithTheTestUnits) {
  Client c;
  int rewardedLoaded = 0;
  // Added after Setup and still in time for the first load, since load results are handled on a
  // later frame.
  c.admob->OnRewardAdLoaded.Add([&] { ++rewardedLoaded; });
  // The exact list checks the order as well: the child-directed tag is set before Initialize, so
  // it holds from the first request, and no load has been made inside Setup.
  EXPECT_EQ(c.net.calls(), (Ran{"SetRequestConfiguration tagForChildDirectedTreatment=true", "Initialize",
                                "SetiOSAppPauseOnBackground true"}));
  EXPECT_TRUE(c.t.logs().Contains(
      "<color=green>Ads log []:</color> Start Initializing: appID = ca-app-pub-3940256099942544~1458002511, "
      "useBanner=True, useInterstitial=True, useRewardVideo=True"));
  // The initialise answer, the load requests and the load results are handled on frames after
  // Setup; three frames are enough for all of them here.
  c.Frames(3);
  EXPECT_EQ(c.Lines("Adapter platform.ads.TestAdapter is Ready"), 1u);
  EXPECT_EQ(c.net.CountCalls(std::string("LoadInterstitial ") + TestInter), 1);
  EXPECT_EQ(c.net.CountCalls(std::string("LoadRewarded ") + TestReward), 1);
  EXPECT_EQ(c.net.CountCalls("BannerView"), 0);  // no banner before one is asked for
  EXPECT_TRUE(c.admob->HasInter());
  EXPECT_TRUE(c.admob->HasRewardVideo());
  EXPECT_EQ(c.Lines("[Ads.Admob.Interstitial] Interstitial ad loaded."), 1u);
  EXPECT_EQ(c.Lines("[Ads.Admob.RewardedVideo] OnAdLoaded."), 1u);
  EXPECT_EQ(rewardedLoaded, 1);
}

TEST(AdsAdmob, AMissingRecordIsReportedAndEveryAnswerIsNoAd) {
  Client c(nullptr);
  EXPECT_TRUE(c.t.logs().Contains("Create <color=yellow>Admob config ios</color> SO"));
  EXPECT_EQ(c.admob->Config(), nullptr);
  EXPECT_FALSE(c.admob->HasInter());
  EXPECT_FALSE(c.admob->HasRewardVideo());
  EXPECT_FALSE(c.admob->IsAOAAvailable());
  c.admob->ShowInterstitial(c.NoteBool("inter"));
  c.admob->ShowRewardVideo(c.Note("success"), c.Note("closed"));
  c.admob->ShowAppOpenAd(c.Note("aoa success"), c.Note("aoa failed"));
  c.admob->ShowBanner();
  // Without a record each show answers inside the call by its failure path: false, closed without
  // success, failed. ShowBanner has no callback, so it is checked by the empty call list and the
  // zero height.
  EXPECT_EQ(c.ran, (Ran{"inter(false)", "closed", "aoa failed"}));
  c.Frames(3);
  EXPECT_TRUE(c.net.calls().empty());
  EXPECT_EQ(c.admob->BannerHeight(), 0);
}

TEST(AdsAdmob, AndroidLooksForItsOwnRecord) {
  Client c(Json::object(), Client::Instant(), engine::PlatformKind::Android);  // only the desktop's record is there
  // The lookup does not fall back to the iOS record, so the client behaves as it does with no
  // record at all.
  EXPECT_TRUE(c.t.logs().Contains("Create <color=yellow>Admob config android</color> SO"));
  EXPECT_FALSE(c.admob->HasInter());
  EXPECT_TRUE(c.net.calls().empty());
}

TEST(AdsAdmob, BlockedAdsAnswerAtOnceAndRequestNothing) {
  Client c(Json{{"isBlockAds", true}});
  c.Frames(3);
  EXPECT_FALSE(c.admob->HasInter());
  EXPECT_FALSE(c.admob->HasRewardVideo());
  c.admob->ShowInterstitial(c.NoteBool("inter"));
  c.admob->ShowRewardVideo(c.Note("success"), c.Note("closed"));
  c.admob->ShowBanner();
  // Here blocked ads differ from a missing record: the rewarded video runs success without closed,
  // so the player gets the reward with no ad, while the interstitial still answers false.
  EXPECT_EQ(c.ran, (Ran{"inter(false)", "success"}));
  EXPECT_TRUE(c.t.logs().Contains("Here 1"));
  c.Frames(3);
  EXPECT_TRUE(c.net.calls().empty());  // not even initialised
}

// Failed interstitial loads are spaced by the schedule in real seconds. (An answer is handled in
// the first drain after it arrives, which may be the frame of its load or the next.)
TEST(AdsAdmob, FifteenFailedInterstitialLoadsFollowTheRetrySchedule) {
  TestAdBehaviour noFill = Client::Instant();
  noFill.fill = TestAdBehaviour::Fill::No;
  // With rewarded video off and no banner asked for, the interstitial is the one format that
  // loads.
  Client c(Json{{"useRewardVideoAd", false}}, noFill);
  // Half a second is exact in binary, so sums and differences of frame times are exact too and can
  // be compared with ==. Each scheduled delay is a whole number of such frames.
  const double dt = 0.5;
  std::vector<double> loads, failures;  // frame times at which each load was made / its failure handled
  double now = 0;
  // The fourteen delays add up to 2877 s, so a correct run ends by the count; the 4000 s cap stops
  // a run whose retries have ceased.
  while (failures.size() < 15 && now < 4000) {
    c.Frame(dt);
    // Time moves on before the counts are read, so whatever this step did is stamped with the time
    // at its end. The inner loops add one entry for each new event.
    now += dt;
    while (loads.size() < static_cast<size_t>(c.net.CountCalls("LoadInterstitial"))) loads.push_back(now);
    while (failures.size() < c.Lines("[Ads.Admob.Interstitial] OnAdFailedToLoad: No fill.")) failures.push_back(now);
  }
  // A wrong count must stop the test here, because the loop below indexes both lists and could
  // read past the end of the shorter one.
  ASSERT_EQ(loads.size(), 15u);
  ASSERT_EQ(failures.size(), 15u);
  // Each attempt follows the handling of the previous failure by exactly the scheduled delay.
  std::vector<double> spacing;
  for (size_t i = 1; i < loads.size(); ++i) spacing.push_back(loads[i] - failures[i - 1]);
  // Fifteen loads have fourteen gaps: 2 s before the second load, 5 s before the third, and 600 s
  // before both the fourteenth and the fifteenth.
  EXPECT_EQ(spacing, (std::vector<double>{2, 5, 10, 20, 60, 60, 120, 120, 240, 240, 400, 400, 600, 600}));
  std::vector<std::string> scheduled;
  for (const auto& line : c.t.logs().lines())
    if (line.text.rfind("[Ads.Admob.Interstitial] Will Request after", 0) == 0) scheduled.push_back(line.text);
  // One line for the first load, fourteen for the retries, and one already written for a sixteenth
  // load that the loop does not wait for. Entries 14 and 15, counted from zero, both say retry=13:
  // the number stops there and the 600 s delay repeats.
  ASSERT_EQ(scheduled.size(), 16u);
  EXPECT_EQ(scheduled.front(), "[Ads.Admob.Interstitial] Will Request after 0s, retry=0");
  EXPECT_EQ(scheduled[14], "[Ads.Admob.Interstitial] Will Request after 600s, retry=13");
  EXPECT_EQ(scheduled.back(), "[Ads.Admob.Interstitial] Will Request after 600s, retry=13");
  EXPECT_EQ(c.Lines("[Ads.Admob.Interstitial] OnAdFailedToLoad: No fill."), 15u);
}

TEST(AdsAdmob, WithoutRetriesAFailedInterstitialRestsUntilAsked) {
  TestAdBehaviour failOnce = Client::Instant();
  // The first load fails and later ones fill, so a second load would succeed whenever it was made.
  failOnce.failNextLoads = 1;
  Client c(Json{{"requestOnLoadFailed", false}, {"useRewardVideoAd", false}}, failOnce);
  c.Frames(3);
  ASSERT_EQ(c.net.CountCalls("LoadInterstitial"), 1);
  // Longer than the longest scheduled delay of 600 s, so a retry still pending would have run by
  // now.
  c.t.RunFor(700, 2);
  EXPECT_EQ(c.net.CountCalls("LoadInterstitial"), 1);
  // The query itself asks for the next load: it answers false now and schedules a request after
  // 0s, which the following frames make.
  EXPECT_FALSE(c.admob->HasInter());
  EXPECT_EQ(c.t.logs().lines().back().text, "[Ads.Admob.Interstitial] Will Request after 0s, retry=0");
  c.Frames(2);
  EXPECT_EQ(c.net.CountCalls("LoadInterstitial"), 2);
  EXPECT_TRUE(c.admob->HasInter());
}

TEST(AdsAdmob, ABannerFailureRetriesEvenWithoutRetriesAndTheAskedShowStillHappens) {
  TestAdBehaviour failOnce = Client::Instant();
  failOnce.failNextLoads = 1;
  Client c(Json{{"requestOnLoadFailed", false}, {"useRewardVideoAd", false}, {"useInterstitialAd", false}}, failOnce);
  // Lets initialisation finish first, so the banner load below is the load that fails.
  c.Frames(3);
  c.admob->ShowBanner();
  c.admob->ShowBanner();  // before any banner exists: still one request
  c.Frames(3);
  EXPECT_EQ(c.net.CountCalls("Banner.Load"), 1);
  EXPECT_TRUE(c.t.logs().Contains("[Ads.Admob.Banner] Will Request after 2s, retry=1"));
  // Passes the 2 s delay of the first retry.
  c.t.RunFor(2.5);
  c.Frames(3);
  EXPECT_EQ(c.net.CountCalls("Banner.Load"), 2);
  // The request to show outlives the failure: the retried banner appears without another
  // ShowBanner, and the two early calls give one show.
  EXPECT_EQ(c.net.CountCalls("Banner.Show"), 1);
  EXPECT_EQ(c.Lines("[Ads.Admob.Banner] Show Start."), 1u);
  EXPECT_GT(c.admob->BannerHeight(), 0);
  // Hidden and shown again: the same view, no new load.
  c.admob->HideBanner();
  c.admob->ShowBanner();
  // The two views belong to the failed load and its retry; showing again adds a Banner.Show and
  // nothing else.
  EXPECT_EQ(c.net.CountCalls("BannerView"), 2);
  EXPECT_EQ(c.net.CountCalls("Banner.Load"), 2);
  EXPECT_EQ(c.net.CountCalls("Banner.Show"), 2);
}

TEST(AdsAdmob, QueriesWhileWaitingForAConnectionScheduleNothingMore) {
  Client c(Json{{"useRewardVideoAd", false}});
  // Set before the first frame, so the first interstitial request already finds no connection.
  c.t.host().SetReachability(engine::Reachability::NotReachable);
  c.Frames(3);
  EXPECT_EQ(c.Lines("[Ads.Admob.Interstitial] Request: Waiting for internet..."), 1u);
  // A query without a loaded ad normally asks for a load. While a request is waiting it must add
  // nothing, or these ten calls would leave more scheduled requests behind.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(c.admob->HasInter());
  c.Frames(30);
  EXPECT_EQ(c.Lines("[Ads.Admob.Interstitial] Will Request after"), 1u);
  EXPECT_EQ(c.net.CountCalls("LoadInterstitial"), 0);
  c.t.host().SetReachability(engine::Reachability::ViaLocalAreaNetwork);
  c.Frames(3);
  EXPECT_EQ(c.net.CountCalls("LoadInterstitial"), 1);
  EXPECT_TRUE(c.admob->HasInter());
}

TEST(AdsAdmob, ARewardedVideoWatchedToTheEndGivesSuccessThenClosedOnTheMainLoop) {
  for (bool watched : {true, false}) {
    Client c;
    c.Frames(3);
    ASSERT_TRUE(c.admob->HasRewardVideo());
    c.admob->ShowRewardVideo(c.Note("success"), c.Note("closed"));
    EXPECT_TRUE(c.net.IsShowing());
    c.Frames(2);
    EXPECT_TRUE(c.ran.empty());
    // The close passes through three stages: it is made here, the network's thread hands it to the
    // client, and a step runs the callbacks on the main loop. The list is checked after each
    // stage.
    c.net.CloseShownAd(watched);
    EXPECT_TRUE(c.ran.empty());
    ASSERT_TRUE(c.net.WaitUntilIdle());
    EXPECT_TRUE(c.ran.empty());  // delivered to the client, not yet run
    c.t.Step();
    // Closed runs in both cases, and after success, so the game has given the reward by the time
    // it handles the close.
    EXPECT_EQ(c.ran, watched ? (Ran{"success", "closed"}) : (Ran{"closed"}));
    c.Frames(3);
    EXPECT_EQ(c.net.CountCalls("LoadRewarded"), 2);  // the next one loads after the close
  }
}

TEST(AdsAdmob, AnInterstitialCloseResetsTheTimeScaleAndReportsTrueAFrameLater) {
  Client c;
  c.Frames(3);
  // A value other than 1, and exact in binary, tells a reset from a scale left alone.
  c.t.app().time().SetTimeScale(0.25);
  c.admob->ShowInterstitial(c.NoteBool("inter"));
  EXPECT_TRUE(c.ran.empty());
  c.net.CloseShownAd(false);
  ASSERT_TRUE(c.net.WaitUntilIdle());
  EXPECT_EQ(c.t.app().time().timeScale(), 0.25);  // not on the network's thread
  c.t.Step();
  // The close sets the scale to 1; it does not bring back the 0.25 from before the show.
  EXPECT_EQ(c.t.app().time().timeScale(), 1);
  EXPECT_EQ(c.ran, (Ran{"inter(true)"}));
}

TEST(AdsAdmob, ShowsThatCannotHappenReportFailure) {
  // The lambda is called on the spot to build the behaviour: loads fill as usual and showing
  // fails. The app open format is turned on because it is shown here too.
  Client c(Json{{"useAOA", true}}, [] {
    TestAdBehaviour b = Client::Instant();
    b.failToShow = true;
    return b;
  }());
  // Nothing held yet: inside the call, and a request follows.
  c.admob->ShowInterstitial(c.NoteBool("inter not ready"));
  c.admob->ShowAppOpenAd(c.Note("aoa success"), c.Note("aoa not ready"));
  EXPECT_EQ(c.ran, (Ran{"inter not ready(false)", "aoa not ready"}));
  EXPECT_TRUE(c.t.logs().Contains("App open ad is not ready yet."));
  c.ran.clear();
  c.Frames(3);
  ASSERT_TRUE(c.admob->HasInter());
  ASSERT_TRUE(c.admob->IsAOAAvailable());
  // Held but failing to show: on the main loop, never inside the call.
  c.admob->ShowInterstitial(c.NoteBool("inter"));
  c.admob->ShowRewardVideo(c.Note("success"), c.Note("closed"));
  c.admob->ShowAppOpenAd(c.Note("aoa success"), c.Note("aoa failed"));
  EXPECT_TRUE(c.ran.empty());
  // Counted after the shows but before a step, so the one extra load below is the one that follows
  // the failed show.
  const int interLoads = c.net.CountCalls("LoadInterstitial");
  c.Frames(3);
  EXPECT_EQ(c.ran, (Ran{"inter(false)", "closed", "aoa failed"}));
  EXPECT_EQ(c.net.CountCalls("LoadInterstitial"), interLoads + 1);
  EXPECT_TRUE(c.t.logs().Contains("App open ad failed to open full screen content with error : "));
}

// The player's side: the drawn test ad, its countdown and its close button.
TEST(AdsAdmob, TheDrawnRewardedAdGrantsItsRewardOnlyAfterTheCountdown) {
  // One wait passes the countdown and one stops short of it; the button can be tapped in both, but
  // the early close earns no reward.
  for (double watch : {5.5, 2.0}) {
    Client c;
    c.Frames(3);
    c.admob->ShowRewardVideo(c.Note("success"), c.Note("closed"));
    auto* full = c.t.Find("TestAdScreens/FullScreen");
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->activeSelf());
    EXPECT_EQ(c.t.Find("TestAdScreens/FullScreen/Format")->GetComponent<engine::Text>()->text, "Rewarded video");
    c.t.app().time().SetTimeScale(0);  // the countdown is on real time
    c.t.RunFor(watch);
    EXPECT_TRUE(c.t.Tap("TestAdScreens/FullScreen/CloseButton"));
    // The screen goes away inside the tap, while the callbacks wait for the frames below.
    EXPECT_FALSE(full->activeSelf());
    c.Frames(2);
    EXPECT_EQ(c.ran, watch > 5 ? (Ran{"success", "closed"}) : (Ran{"closed"})) << watch;
  }
}

TEST(AdsAdmob, AFullScreenTestAdTakesTheTapsMeantForTheGame) {
  Client c;
  auto& game = c.t.world().CreateObject("Game");
  game.AddRectTransform();
  game.AddComponent<engine::Canvas>();
  auto& play = c.t.world().CreateObject("Play", &game);
  play.AddRectTransform().Stretch();
  auto& image = play.AddComponent<engine::Image>();
  auto& button = play.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  int presses = 0;
  button.onClick.Add([&] { ++presses; });
  c.Frames(3);
  c.admob->ShowInterstitial(nullptr);
  // The same point is tapped again after the close. That second tap counts, which proves the point
  // lies on the button and that the ad stopped the first one.
  c.t.TapAt({960, 540});
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(c.t.Tap("TestAdScreens/FullScreen/CloseButton"));
  c.t.TapAt({960, 540});
  EXPECT_EQ(presses, 1);
}

TEST(AdsAdmob, TheBannerStripSitsAtTheChosenEdge) {
  Client c;
  c.Frames(3);
  c.admob->ShowBanner();
  // The first ShowBanner starts a load, so the strip appears some frames later, not inside the
  // call.
  c.Frames(3);
  auto* banner = c.t.Find("TestAdScreens/Banner");
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(banner->rectTransform()->anchorMin().y, 0);  // the shipped record puts it at the bottom
  EXPECT_GT(c.admob->BannerHeight(), 0);
  c.admob->HideBanner();
  // Hiding acts inside the call, with no frame in between.
  EXPECT_FALSE(banner->activeSelf());
}

TEST(AdmobConfig, BannerSizesAndIdentifiers) {
  // 0, 2 and 9 all come out as the smart size; 9 stands for numbers that have no fixed size of
  // their own.
  const std::vector<std::pair<int, std::string>> sizes = {{0, "smart"},  {1, "320x50"}, {2, "smart"},
                                                          {3, "468x60"}, {4, "728x90"}, {9, "smart"}};
  for (const auto& [number, text] : sizes)
    EXPECT_EQ(AdmobConfig::SizeFor(static_cast<BannerSizeOp>(number)).Text(), text) << number;
  AdmobConfig config;
  config.useTestID = true;
  config.interID = "own";
  EXPECT_EQ(config.InterID(), "");  // the format is off
  config.useInterstitialAd = true;
  EXPECT_EQ(config.InterID(), TestInter);  // no app linked: not Android
  config.useTestID = false;
  // InterID asks in turn: a format that is off gives an empty string, then test ids win if set,
  // and last comes the record's own id.
  EXPECT_EQ(config.InterID(), "own");
}

}  // namespace
