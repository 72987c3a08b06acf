/*
 * Checks the test ad network by its callbacks, its record of calls and what it draws. Net holds
 * one network with its settings and turns callbacks into short notes in Answers, which the worker
 * thread fills while the test thread reads. A test therefore asks for something, waits until the
 * network is idle, and then compares. Where a whole ordered list is compared, an extra, missing or
 * swapped entry fails the test.
 */
#include "platform/ads/test_ad_network.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace platform::ads;
using Texts = std::vector<std::string>;

TestAdBehaviour Instant() {
  TestAdBehaviour b;
  b.loadDelay = 0ms;
  return b;
}

// What came back from the network, and on which thread.
struct Answers {
  // Guards both lists, as Note runs on the worker. Seen returns a copy, so a caller compares
  // without holding the lock; threads has no such accessor and is read once the network is idle.
  std::mutex mutex;
  Texts seen;
  std::vector<std::thread::id> threads;
  void Note(std::string what) {
    std::lock_guard lock(mutex);
    seen.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
  Texts Seen() {
    std::lock_guard lock(mutex);
    return seen;
  }
};

// Both members empty means that the callback brought neither an ad nor an error, or never ran.
struct Loaded {
  std::shared_ptr<FullScreenAd> ad;
  std::optional<AdError> error;
};

struct Net {
  TestAdNetwork net;
  Answers answers;
  explicit Net(TestAdBehaviour b = Instant()) { net.SetBehaviour(b); }
  Loaded Load(AdFormat format, const std::string& unit = "unit") {
    // Shared with the callback, so the result outlives this call if an answer comes late; a plain
    // local would then be written after it was gone.
    auto result = std::make_shared<Loaded>();
    auto callback = [this, result](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
      result->ad = std::move(ad);
      result->error = std::move(error);
      answers.Note("load");
    };
    if (format == AdFormat::Interstitial) net.LoadInterstitial(unit, AdRequest{}, callback);
    if (format == AdFormat::Rewarded) net.LoadRewarded(unit, AdRequest{}, callback);
    if (format == AdFormat::AppOpen) net.LoadAppOpen(unit, AdRequest{}, callback);
    EXPECT_TRUE(net.WaitUntilIdle());
    return *result;
  }
  // The handlers keep a pointer to this Net, so it has to outlive every event the ad raises.
  void Listen(FullScreenAd& ad) {
    FullScreenAd::Events e;
    e.opened = [this] { answers.Note("opened"); };
    e.closed = [this] { answers.Note("closed"); };
    e.impression = [this] { answers.Note("impression"); };
    e.clicked = [this] { answers.Note("clicked"); };
    e.failedToShow = [this](const AdError&) { answers.Note("failed to show"); };
    e.paid = [this](const AdValue& v) { answers.Note("paid " + v.currencyCode); };
    ad.SetEvents(std::move(e));
  }
};

TEST(TestAdBehaviour, ReadsSettingsAndRefusesMalformedOnes) {
  std::string error;
  // Commas and line ends both separate settings, and a # hides the rest of its line: the fill=yes
  // after it is ignored, so fill stays No.
  auto b = TestAdBehaviour::Parse("delay=50, fill=no,fail=3\nshow=fail # comment, fill=yes\nanswer=never", &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->loadDelay, 50ms);
  EXPECT_EQ(b->fill, TestAdBehaviour::Fill::No);
  EXPECT_EQ(b->failNextLoads, 3);
  EXPECT_TRUE(b->failToShow);
  EXPECT_TRUE(b->neverAnswer);
  auto defaults = TestAdBehaviour::Parse("", &error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->fill, TestAdBehaviour::Fill::Yes);
  EXPECT_EQ(defaults->loadDelay, 200ms);
  // In order: an unknown value, a negative number, no number, an unknown key, a key without a
  // value, and a number with something after it.
  for (const char* bad : {"fill=maybe", "delay=-1", "delay=abc", "speed=2", "fail", "fail=1x"}) {
    error.clear();
    EXPECT_FALSE(TestAdBehaviour::Parse(bad, &error)) << bad;
    EXPECT_NE(error.find("test ads"), std::string::npos) << bad;
  }
  // A file holds the same text.
  const auto file = std::filesystem::temp_directory_path() / ("kiblo-test-ads-" + std::to_string(getpid()));
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // FromArgument reads it.
  std::ofstream(file) << "# no fill for anything\nfill=empty\n";
  auto fromFile = TestAdBehaviour::FromArgument(file.string(), &error);
  std::filesystem::remove(file);
  ASSERT_TRUE(fromFile) << error;
  EXPECT_EQ(fromFile->fill, TestAdBehaviour::Fill::Empty);
}

TEST(TestAdNetwork, AnswersOnItsWorkerAndRecordsEveryCall) {
  Net n;
  n.net.SetRequestConfiguration(RequestConfiguration{true});
  InitializationStatus status;
  n.net.Initialize([&](const InitializationStatus& s) {
    status = s;
    n.answers.Note("initialised");
  });
  ASSERT_TRUE(n.net.WaitUntilIdle());
  EXPECT_EQ(status.at(TestAdNetwork::AdapterName), AdapterState::Ready);
  EXPECT_TRUE(n.net.requestConfiguration().tagForChildDirectedTreatment);
  Loaded inter = n.Load(AdFormat::Interstitial, "inter-unit");
  ASSERT_TRUE(inter.ad);
  EXPECT_FALSE(inter.error);
  EXPECT_TRUE(inter.ad->CanShowAd());
  // Two notes are in by now, the initialisation and the load, and neither may have run on the
  // test's own thread.
  for (auto id : n.answers.threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_EQ(n.net.calls(), (Texts{"SetRequestConfiguration tagForChildDirectedTreatment=true", "Initialize",
                                  "LoadInterstitial inter-unit"}));
  EXPECT_EQ(n.net.CountCalls("Load"), 1);
}

TEST(TestAdNetwork, FillErrorsEmptyAnswersAndSilence) {
  struct Case {
    const char* settings;
    int loads;
    Texts outcomes;  // per load: "ad", "error" or "none"
  };
  const std::vector<Case> cases = {
      {"fill=yes", 2, {"ad", "ad"}},
      {"fill=no", 1, {"error"}},
      {"fill=empty", 1, {"none"}},
      {"fail=2", 3, {"error", "error", "ad"}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto b = TestAdBehaviour::Parse(std::string(c.settings) + ",delay=0", &error);
    ASSERT_TRUE(b) << error;
    // A new network for each case, as fail=2 is used up by the loads it fails.
    Net n(*b);
    Texts outcomes;
    for (int i = 0; i < c.loads; ++i) {
      // The formats alternate to show that they share one failure count: with fail=2 the
      // interstitial at 0 and the rewarded ad at 1 fail, and the interstitial at 2 loads.
      Loaded l = n.Load(i % 2 ? AdFormat::Rewarded : AdFormat::Interstitial);
      outcomes.push_back(l.ad ? "ad" : l.error ? "error" : "none");
    }
    EXPECT_EQ(outcomes, c.outcomes) << c.settings;
  }
  Net empty;
  EXPECT_TRUE(empty.Load(AdFormat::Interstitial, "").error);  // no unit id: always an error
  TestAdBehaviour never = Instant();
  never.neverAnswer = true;
  Net silent(never);
  // Load still returns, since a request that will never be answered does not keep the network
  // busy; the call is recorded all the same.
  silent.Load(AdFormat::Rewarded);
  EXPECT_TRUE(silent.answers.Seen().empty());
  EXPECT_EQ(silent.net.CountCalls("LoadRewarded"), 1);
}

TEST(TestAdNetwork, LoadsAnswerAfterTheDelay) {
  TestAdBehaviour slow = Instant();
  slow.loadDelay = 300ms;
  Net n(slow);
  const auto start = std::chrono::steady_clock::now();
  n.Load(AdFormat::Interstitial);  // waits until answered
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  EXPECT_EQ(n.answers.Seen(), (Texts{"load"}));
}

TEST(TestAdNetwork, AShownAdRaisesItsEventsAndARewardOnlyWhenWatched) {
  for (bool watched : {true, false}) {
    Net n;
    Loaded l = n.Load(AdFormat::Rewarded);
    n.Listen(*l.ad);
    int rewards = 0;
    l.ad->Show([&](int amount) {
      rewards += amount;
      n.answers.Note("reward");
    });
    EXPECT_FALSE(l.ad->CanShowAd());
    EXPECT_EQ(n.net.showingFormat(), AdFormat::Rewarded);
    n.net.ClickShownAd();
    n.net.CloseShownAd(watched);
    ASSERT_TRUE(n.net.WaitUntilIdle());
    EXPECT_FALSE(n.net.IsShowing());
    // The reward comes before the close, and an early close skips it: seven notes when watched,
    // six when not.
    Texts expected = {"load", "opened", "impression", "paid USD", "clicked"};
    if (watched) expected.push_back("reward");
    expected.push_back("closed");
    EXPECT_EQ(n.answers.Seen(), expected);
    EXPECT_EQ(rewards, watched ? 1 : 0);
    EXPECT_EQ(n.net.CountCalls(watched ? "Rewarded.Close rewarded" : "Rewarded.Close early"), 1);
  }
}

TEST(TestAdNetwork, AFailureToShowAndAnAdShownTwice) {
  TestAdBehaviour failing = Instant();
  failing.failToShow = true;
  Net n(failing);
  Loaded l = n.Load(AdFormat::Interstitial);
  n.Listen(*l.ad);
  l.ad->Show();
  ASSERT_TRUE(n.net.WaitUntilIdle());
  EXPECT_FALSE(n.net.IsShowing());
  l.ad->Show();  // an ad shows at most once
  ASSERT_TRUE(n.net.WaitUntilIdle());
  // The load succeeds because failToShow acts on Show alone, and each of the two attempts reports
  // its own failure.
  EXPECT_EQ(n.answers.Seen(), (Texts{"load", "failed to show", "failed to show"}));
  l.ad->Destroy();
  EXPECT_EQ(n.net.CountCalls("Interstitial.Destroy"), 1);
}

struct Drawing : TestAdPresenter {
  Texts drawn;
  void ShowBanner(AdSize size, AdPosition position, float height) override {
    drawn.push_back("banner " + size.Text() + (position == AdPosition::Bottom ? " bottom " : " top ") +
                    std::to_string(static_cast<int>(height)));
  }
  void HideBanner() override { drawn.push_back("banner hidden"); }
  void OpenFullScreen(AdFormat format, float) override { drawn.push_back(std::string("open ") + FormatName(format)); }
  void CloseFullScreen() override { drawn.push_back("close"); }
};

TEST(TestAdNetwork, BannersAndFullScreenAdsAreDrawnByThePresenter) {
  Net n;
  Drawing drawing;
  n.net.SetPresenter(&drawing);
  n.net.SetPixelsPerPoint(2);
  auto banner = std::make_shared<BannerView>(n.net, "banner-unit", AdSize::Smart(), AdPosition::Bottom);
  BannerView::Events e;
  e.loaded = [&] { n.answers.Note("banner loaded"); };
  e.impression = [&] { n.answers.Note("banner impression"); };
  banner->SetEvents(std::move(e));
  EXPECT_EQ(banner->GetHeightInPixels(), 0);
  banner->LoadAd(AdRequest{});
  ASSERT_TRUE(n.net.WaitUntilIdle());
  // The height is 0 until the banner has loaded; then, at 2 pixels per point, 100 pixels stand for
  // 50 points.
  EXPECT_EQ(banner->GetHeightInPixels(), 100);
  banner->Show();
  banner->Hide();
  banner->Show();
  ASSERT_TRUE(n.net.WaitUntilIdle());
  Loaded l = n.Load(AdFormat::Interstitial);
  l.ad->Show();
  n.net.CloseShownAd(false);
  banner->Destroy();
  // The two banner entries match the two Show calls, so loading draws nothing by itself.
  // Destroying the visible banner hides it, which gives the last entry. There is no wait before
  // this comparison, so the presenter has to be called before CloseShownAd and Destroy return.
  EXPECT_EQ(drawing.drawn, (Texts{"banner smart bottom 100", "banner hidden", "banner smart bottom 100",
                                  "open Interstitial", "close", "banner hidden"}));
  EXPECT_EQ(n.net.calls(),
            (Texts{"BannerView banner-unit smart bottom", "Banner.Load", "Banner.Show", "Banner.Hide", "Banner.Show",
                   "LoadInterstitial unit", "Interstitial.Show", "Interstitial.Close", "Banner.Destroy"}));
  Texts seen = n.answers.Seen();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "banner impression"), 2);
}

TEST(TestAdNetwork, AdsOutlivingTheNetworkStayQuiet) {
  // Declared outside the block so that both outlive the network. Each call below must then return
  // without reaching for it, and the banner has no height to report.
  std::shared_ptr<FullScreenAd> ad;
  std::shared_ptr<BannerView> banner;
  {
    Net n;
    ad = n.Load(AdFormat::Interstitial).ad;
    banner = std::make_shared<BannerView>(n.net, "b", AdSize::Standard(), AdPosition::Top);
  }
  ad->Show();
  ad->Destroy();
  banner->LoadAd(AdRequest{});
  banner->Show();
  banner->Destroy();
  EXPECT_EQ(banner->GetHeightInPixels(), 0);
}

}  // namespace
