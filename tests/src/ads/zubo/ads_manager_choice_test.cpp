// The ads facade's choice between AdMob (the test-ad network) and the in-house network
// (served by the scripted HTTP client), show after show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "core/game_record_types.hpp"
#include "engine/store/preference_store.hpp"
#include "platform/ads/test_ad_network.hpp"
#include "scenes/zubo_ads_templates.hpp"
#include "zubo_fixture.hpp"

namespace {

using Orvik::Ads::AdsManager;
using Orvik::Ads::ConstValue;
using Strings = std::vector<std::string>;

// Plays interstitials through the ads facade and tells from call and preference counts which
// network showed each one. The constructor sets the test network's behaviour, registers the
// records and templates and scripts the server's answers before it asks for the facade. Ready then
// has to bring in the server's ads before ShowOne is called, since the in-house turns need them.
// The test seeds the stored counters, runs ShowOne once per expected entry and compares the
// sequence, the counters and the callbacks.
struct FacadeRun : ZuboRun {
  platform::ads::TestAdNetwork& net = *Orvik::Common::AppLink::ads();
  AdsManager* ads = nullptr;
  Orvik::Ads::ZuboAdsManager* inHouse = nullptr;
  int finishedTrue = 0;

  // Two server ads (the server's ad count is 2); AdMob fills or answers "No fill.".
  explicit FacadeRun(bool admobFills) {
    platform::ads::TestAdBehaviour behaviour;
    behaviour.loadDelay = std::chrono::milliseconds(0);
    if (!admobFills) behaviour.fill = platform::ads::TestAdBehaviour::Fill::No;
    net.SetBehaviour(behaviour);
    GameRecordTypes::Register(t.app().resources());
    ZuboAdsTemplates::Register(t.app().templates());
    ServeChain(AdList({Ad("One", 1), Ad("Two", 2)}));
    ServeCreatives("One");
    ServeCreatives("Two", 5);
    ads = AdsManager::Instance();
    inHouse = ads->ZuboAdsControl();
  }
  bool Ready() {
    TakeToken();
    return t.RunUntil([&] { return inHouse->HasAdsFromServer(); }, 5);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Each frame waits for the test network to go idle, so the result does not hang on real
      // thread timing. A failed assertion here leaves only this helper, not the test that called
      // it.
      ASSERT_TRUE(net.WaitUntilIdle());
      t.Step();
    }
  }
  int Pref(const char* key) { return t.app().prefs().GetInt(key); }

  // Waits out the spacing, asks for an interstitial and closes what showed: which network.
  std::string ShowOne() {
    t.RunFor(ads->inter_interval + 0.5, 4);
    Frames(2);
    // Both counts are read before the request, so the one that rises names the network. They are
    // compared right after the call, with no frame between.
    const int admobShows = net.CountCalls("Interstitial.Show");
    const int inHouseShows = Pref(ConstValue::ShowZuboAdCountKey);
    // A true result adds 1 and a false one 0.
    ads->ShowInterstitial([this](bool ok) { finishedTrue += ok; });
    if (net.CountCalls("Interstitial.Show") > admobShows) {
      net.CloseShownAd(false);
      Frames(2);
      return "AdMob";
    }
    if (Pref(ConstValue::ShowZuboAdCountKey) > inHouseShows) {
      t.RunFor(5.5);  // the close control's countdown
      EXPECT_TRUE(t.Tap("AdsManager/" + std::string(Orvik::Ads::ZuboAdsManager::InterLandscapeTemplate) + "/CloseButton"));
      Frames(2);
      return "in-house";
    }
    return "none";
  }
};

TEST(AdsFacadeChoice, EveryThirdShowGoesInHouseUntilAClickOrTheServersCount) {
  struct Case {
    const char* name;
    int shown, shownInHouse, clicks;
    bool admobFills;
    Strings expected;
  };
  // With a server count of 2, a fresh install goes in-house on shows 3 and 6. The third row also
  // stands at its third show, but 2 in-house shows have used up the count, so AdMob keeps the
  // turn. The last row has a click like the second, yet falls back to in-house because AdMob has
  // no ad to give.
  const std::vector<Case> cases = {
      {"fresh install", 0, 0, 0, true, {"AdMob", "AdMob", "in-house", "AdMob", "AdMob", "in-house"}},
      {"after one in-house click", 0, 0, 1, true, {"AdMob", "AdMob", "AdMob", "AdMob"}},
      {"in-house shows at the server's count", 2, 2, 0, true, {"AdMob"}},
      {"AdMob has nothing", 0, 0, 1, false, {"in-house", "in-house"}},
  };
  for (const auto& c : cases) {
    FacadeRun run(c.admobFills);
    auto& prefs = run.t.app().prefs();
    prefs.SetInt(ConstValue::ShowAdCountKey, c.shown);
    prefs.SetInt(ConstValue::ShowZuboAdCountKey, c.shownInHouse);
    prefs.SetInt(ConstValue::ClickZuboAdCountKey, c.clicks);
    ASSERT_TRUE(run.Ready()) << c.name;
    Strings got;
    for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(run.ShowOne());
    EXPECT_EQ(got, c.expected) << c.name;
    const int inHouse = static_cast<int>(std::count(c.expected.begin(), c.expected.end(), "in-house"));
    // Shows of both networks raise this counter: the fresh install ends at 0 + 6, with 0 + 2 in
    // the in-house one.
    EXPECT_EQ(run.Pref(ConstValue::ShowAdCountKey), c.shown + static_cast<int>(c.expected.size())) << c.name;
    EXPECT_EQ(run.Pref(ConstValue::ShowZuboAdCountKey), c.shownInHouse + inHouse) << c.name;
    EXPECT_EQ(run.finishedTrue, static_cast<int>(c.expected.size())) << c.name;
  }
}

}  // namespace
