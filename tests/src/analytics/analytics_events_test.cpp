/*
 * Runs the two analytics managers inside a simulated app and checks what comes out: recorded
 * events, user properties and log lines. Every test builds a GameRun first, because the managers
 * are reached through static accessors while an app is linked, then calls track operations and
 * reads the results back through AppLink::analytics(). GAManager takes its two switches from a
 * content record and goes quiet without it, while GAManagerCustom logs and sends its events
 * regardless. The tests keep those two behaviours apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "analytics/ga_manager.hpp"
#include "analytics/ga_manager_custom.hpp"
#include "common/app_link.hpp"
#include "core/game_record_types.hpp"
#include "engine/app/app.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/testing/test_app.hpp"
#include "platform/analytics/analytics.hpp"

namespace {

using Orvik::Common::AppLink;
using Orvik::FirebaseLib::FA::GAManager;
using platform::analytics::Parameter;

// The app is declared before the link because the link is built from it. Members are destroyed in
// reverse order, so the link also ends while the app still exists.
struct GameRun {
  engine::TestApp t;
  AppLink::Scope link{t.app()};
  explicit GameRun(std::filesystem::path content = KIBLO_CONTENT_DIR) : t(engine::TestApp::Options{content, {}}) {
    GameRecordTypes::Register(t.app().resources());
  }
  // Gives the names in sending order and leaves the parameters out, so tests about parameters read
  // events() themselves.
  std::vector<std::string> Sent() {
    std::vector<std::string> names;
    for (auto& e : AppLink::analytics()->events()) names.push_back(e.name);
    return names;
  }
};

// The last two fields are expected counts. debug alone decides logLines and sendTracking alone
// decides sent, so the four cases cover each pairing of the switches.
struct SwitchCase {
  bool debug, sendTracking;
  size_t logLines, sent;
};
class GASwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(GASwitches, DebugLogsAndSendTrackingSends) {
  const auto c = GetParam();
  GameRun run;
  auto& ga = GAManager::Instance();
  ga.debug = c.debug;
  ga.sendTracking = c.sendTracking;
  // Drops whatever was logged during setup, so the counts below cover the two calls that follow.
  run.t.logs().Clear();
  ga.TrackClickIcons();
  ga.SetUserProperties("age", "5");
  // With {false, true, 0, 1} neither coloured line appears, yet one event and one "age" property
  // still go out.
  EXPECT_EQ(run.t.logs().Count("<color=yellow>GA log:</color> icons_click"), c.logLines);
  EXPECT_EQ(run.t.logs().Count("<color=blue>GA properties:</color> age_5"), c.logLines);
  EXPECT_EQ(run.Sent().size(), c.sent);
  EXPECT_EQ(AppLink::analytics()->userProperties().count("age"), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, GASwitches,
                         ::testing::Values(SwitchCase{true, true, 1, 1}, SwitchCase{false, true, 0, 1},
                                           SwitchCase{true, false, 1, 0}, SwitchCase{false, false, 0, 0}));

TEST(GAManagerRecord, ReadFromTheContentAndCollectionSwitchedOn) {
  GameRun run;
  // Switched off first, so the last check proves that reaching the manager switched collection on
  // rather than finding it on already.
  AppLink::analytics()->SetAnalyticsCollectionEnabled(false);
  auto& ga = GAManager::Instance();
  EXPECT_TRUE(ga.debug);
  EXPECT_TRUE(ga.sendTracking);
  EXPECT_EQ(ga.name(), "GA setting");
  EXPECT_EQ(&GAManager::Instance(), &ga);
  EXPECT_TRUE(AppLink::analytics()->analyticsCollectionEnabled());
}

// Without the record every access reports it, and ad events are dropped quietly.
TEST(GAManagerRecord, MissingRecordIsReportedOnEveryAccessAndDropsAdEvents) {
  GameRun run(std::filesystem::temp_directory_path() / "kiblo-no-content");
  AppLink::analytics()->SetAnalyticsCollectionEnabled(false);
  GAManager::Instance().TrackShowInterAds("", "zubo_ads");
  GAManager::Instance().Preload();
  // Two errors, one for each Instance() call above. The access through GAManagerCustom comes after
  // this count and adds nothing to it.
  EXPECT_EQ(run.t.logs().Count("\"GA setting\" record is missing", engine::LogLevel::Error), 2u);
  EXPECT_TRUE(AppLink::analytics()->analyticsCollectionEnabled());
  EXPECT_TRUE(run.Sent().empty());
  EXPECT_FALSE(run.t.logs().Contains("GA log"));
  GAManagerCustom::Instance().TrackInterAds();  // the game's own events do not depend on it
  EXPECT_EQ(run.Sent(), (std::vector<std::string>{"show_inter_ads"}));
}

// The call is held as a function so that it runs inside the loop, after the previous case's events
// and logs are cleared.
struct NameCase {
  const char* expected;
  std::function<void()> track;
};

TEST(AnalyticsEventNames, EveryTrackOperation) {
  GameRun run;
  auto& ga = GAManager::Instance();
  auto& game = GAManagerCustom::Instance();
  // Names are a fixed prefix plus the arguments. For the inter_show events the ad source comes
  // before the position, the reverse of the argument order: ("end", "admob") gives
  // inter_show_admob_end. An empty position still leaves its separator, hence the trailing
  // underscore in inter_show_zubo_ads_. The game's own names are put in lower case, so "FoOd"
  // becomes open_egg_food.
  const std::vector<NameCase> cases = {
      {"inter_pos_menu", [&] { ga.TrackPosInterAds("menu"); }},
      {"inter_show_zubo_ads_", [&] { ga.TrackShowInterAds("", "zubo_ads"); }},
      {"inter_show_admob_end", [&] { ga.TrackShowInterAds("end", "admob"); }},
      {"inter_click", [&] { ga.TrackClickInterAds(); }},
      {"rv_display_album", [&] { ga.TrackDisplayRewardVideoAds("album"); }},
      {"rv_show_zubo_ads_", [&] { ga.TrackShowRewardVideoAds("", "zubo_ads"); }},
      {"rv_click", [&] { ga.TrackClickVideoRewardAds(); }},
      {"ri_pos_x", [&] { ga.TrackPosRewardInterAds("x"); }},
      {"ri_show_y", [&] { ga.TrackShowRewardInterAds("y"); }},
      {"icons_display", [&] { ga.TrackShowIcons(); }},
      {"icons_click", [&] { ga.TrackClickIcons(); }},
      {"native_display", [&] { ga.TrackShowNative(); }},
      {"native_click", [&] { ga.TrackClickNative(); }},
      {"level_start_pop_it", [&] { game.TrackStartLevel("Pop_It"); }},
      {"open_egg_food", [&] { game.TrackOpenEgg("FoOd"); }},
      {"level_3", [&] { game.TrackLevel(3); }},
      {"session_2_15", [&] { game.TrackSession(2, 15); }},
      {"show_reward_ads", [&] { game.TrackRewardAds(); }},
      {"show_inter_ads", [&] { game.TrackInterAds(); }},
  };
  for (auto& c : cases) {
    // Both records are emptied for each case. Otherwise the exact list comparison would fail from
    // the second case on.
    AppLink::analytics()->ClearEvents();
    run.t.logs().Clear();
    c.track();
    EXPECT_EQ(run.Sent(), std::vector<std::string>{c.expected});
    EXPECT_EQ(run.t.logs().Count(std::string("<color=yellow>GA log:</color> ") + c.expected), 1u) << c.expected;
    EXPECT_TRUE(AppLink::analytics()->events().front().parameters.empty()) << c.expected;
  }
}

TEST(AnalyticsParameters, AbsentParameterSendsTheBareEventAndOneSendsAList) {
  GameRun run;
  // Covers the three forms LogEvent takes: no parameter gives an empty list, a single one gives a
  // list of one, and a vector arrives with both its entries.
  GAManager::Instance().LogEvent("a", std::nullopt);
  GAManager::Instance().LogEvent("b", Parameter{"pos", "menu"});
  GAManagerCustom::Instance().LogEvent("c", std::vector<Parameter>{{"n", 1}, {"m", 2.5}});
  auto events = AppLink::analytics()->events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].parameters, (std::vector<Parameter>{{"pos", "menu"}}));
  EXPECT_EQ(events[2].parameters.size(), 2u);
}

TEST(GAManagerCustom, LogsAndSendsWhateverTheRecordSays) {
  GameRun run;
  // These settings silence GAManager completely, as the {false, false, 0, 0} case shows, but the
  // event below is still logged and sent.
  GAManager::Instance().debug = false;
  GAManager::Instance().sendTracking = false;
  GAManagerCustom::Instance().TrackOpenEgg("Car");
  GAManagerCustom::Instance().SetUserProperties("theme", "car");
  EXPECT_EQ(run.Sent(), (std::vector<std::string>{"open_egg_car"}));
  EXPECT_EQ(run.t.logs().Count("<color=yellow>GA log:</color> open_egg_car"), 1u);
  EXPECT_EQ(AppLink::analytics()->userProperties().at("theme"), "car");
  // The property reaches the platform without a log line, unlike GAManager::SetUserProperties with
  // debug on.
  EXPECT_FALSE(run.t.logs().Contains("GA properties"));
}

TEST(GAManagerCustom, EventsReachTheDataFolderFile) {
  GameRun run;
  GAManagerCustom::Instance().TrackStartLevel("Food");
  // Read while the app is still running, so the event has to be in the file once the track call
  // returns, not only after shutdown.
  std::ifstream in(run.t.dataDir() / "analytics" / "events.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find("\"name\":\"level_start_food\""), std::string::npos) << line;
}

}  // namespace
