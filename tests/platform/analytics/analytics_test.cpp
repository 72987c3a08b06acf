/*
 * Checks that analytics events reach both the file and memory, that doubtful names are recorded
 * with a warning, and that the dependency check reports whether the folder can be written. Each
 * test builds a Fixture, whose folder and log outlive the Analytics object made over them, and
 * finds warnings in the captured log lines. The events file is read while that object is still
 * alive, so an event has to be in the file by the time LogEvent returns.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"
#include "platform/analytics/analytics.hpp"
#include "tests/engine/store/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using platform::analytics::Analytics;
using platform::analytics::DependencyStatus;
using platform::analytics::Parameter;

struct Fixture {
  TempFolder data;
  engine::Log log;
  std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();
  Fixture() { log.AddSink(capture); }
};

TEST(Analytics, EveryEventIsOneJsonLine) {
  Fixture f;
  Analytics sdk(f.data.path(), f.log);
  sdk.LogEvent(Analytics::EventLevelStart);
  sdk.LogEvent("open_egg_food", {{"count", 3}, {"ratio", 0.5}, {"theme", "food"}});
  std::ifstream in(f.data.path() / "analytics" / "events.jsonl");
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(in, first));
  ASSERT_TRUE(std::getline(in, second));
  // A third read has to fail, so two events give exactly two lines.
  EXPECT_FALSE(std::getline(in, extra));
  auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
  EXPECT_EQ(a["name"], "level_start");
  EXPECT_TRUE(a["parameters"].empty());
  EXPECT_GT(a["time"].get<double>(), 1.6e9);  // wall-clock seconds
  // Compared as JSON values, so key order in the file does not matter but the types do: 3 stays a
  // number and is not written as "3".
  EXPECT_EQ(b["parameters"], (nlohmann::json{{"count", 3}, {"ratio", 0.5}, {"theme", "food"}}));
  ASSERT_EQ(sdk.events().size(), 2u);
  EXPECT_EQ(sdk.events()[1].parameters[0], (Parameter{"count", 3}));
  EXPECT_TRUE(f.capture->lines().empty());
}

struct NameCase {
  std::string name;
  bool warned;
};
class ServiceNames : public ::testing::TestWithParam<NameCase> {};

// Recorded in every case; a warning only where the service would refuse the name.
TEST_P(ServiceNames, RecordedWithAWarningWhenTheServiceWouldRejectIt) {
  const auto c = GetParam();
  Fixture f;
  Analytics sdk(f.data.path(), f.log);
  sdk.LogEvent(c.name);
  ASSERT_EQ(sdk.events().size(), 1u);
  // 40 characters pass and 41 do not; a closing underscore passes. A first digit or underscore, a
  // hyphen, a space or an empty name brings exactly one warning.
  EXPECT_EQ(f.capture->Count("would reject the event name", engine::LogLevel::Warning), c.warned ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServiceNames,
                         ::testing::Values(NameCase{"inter_show_zubo_ads_", false}, NameCase{std::string(40, 'a'), false},
                                           NameCase{std::string(41, 'a'), true}, NameCase{"1st_open", true},
                                           NameCase{"_open", true}, NameCase{"open-egg", true},
                                           NameCase{"open egg", true}, NameCase{"", true}));

TEST(Analytics, NothingIsRecordedWhileCollectionIsOff) {
  Fixture f;
  Analytics sdk(f.data.path(), f.log);
  sdk.SetAnalyticsCollectionEnabled(false);
  sdk.LogEvent("a");
  sdk.SetUserProperty("p", "v");
  EXPECT_TRUE(sdk.events().empty());
  EXPECT_TRUE(sdk.userProperties().empty());
  // LogEvent drops the event before it would create the file.
  EXPECT_FALSE(fs::exists(sdk.eventsFile()));
  sdk.SetAnalyticsCollectionEnabled(true);
  sdk.SetUserProperty("p", "v");
  EXPECT_EQ(sdk.userProperties().at("p"), "v");
}

struct CheckCase {
  bool writable;
  DependencyStatus status;
};
class DependencyCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DependencyCheck, AnswersOnAWorkerThread) {
  const auto c = GetParam();
  Fixture f;
  fs::path folder = f.data.path();
  if (!c.writable) {
    // A plain file in place of the folder fails for any user, whereas removed permission bits
    // would not stop root.
    folder = f.data.path() / "a-file";
    std::ofstream(folder) << "not a folder";
  }
  Analytics sdk(folder, f.log);
  // Carries the thread id along with the status, since the id can be taken only inside the
  // callback.
  std::promise<std::pair<DependencyStatus, std::thread::id>> answer;
  sdk.CheckAndFixDependencies([&](DependencyStatus s) { answer.set_value({s, std::this_thread::get_id()}); });
  auto future = answer.get_future();
  // The time limit turns a callback that never comes into a failure instead of a hang.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto [status, thread] = future.get();
  EXPECT_EQ(status, c.status);
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_STREQ(platform::analytics::DependencyStatusName(status),
               c.writable ? "Available" : "UnavailablePermission");
}

INSTANTIATE_TEST_SUITE_P(Cases, DependencyCheck,
                         ::testing::Values(CheckCase{true, DependencyStatus::Available},
                                           CheckCase{false, DependencyStatus::UnavailablePermission}));

TEST(Analytics, UnwritableFolderKeepsEventsInMemoryAndSaysSoOnce) {
  Fixture f;
  const fs::path file = f.data.path() / "a-file";
  std::ofstream(file) << "x";
  Analytics sdk(file, f.log);
  sdk.LogEvent("a");
  sdk.LogEvent("b");
  EXPECT_EQ(sdk.events().size(), 2u);
  // Two events fail to reach the file but one warning is logged, so a long run does not fill the
  // log.
  EXPECT_EQ(f.capture->Count("cannot write", engine::LogLevel::Warning), 1u);
}

// Hours of play report events without end: memory keeps the newest, the file keeps them all.
TEST(Analytics, MemoryKeepsOnlyTheLastEventsTheFileKeepsAll) {
  Fixture f;
  Analytics sdk(f.data.path(), f.log);
  const size_t total = Analytics::MaxKeptEvents + 250;
  for (size_t i = 0; i < total; ++i) sdk.LogEvent("e", {{"n", static_cast<int>(i)}});
  auto kept = sdk.events();
  ASSERT_EQ(kept.size(), Analytics::MaxKeptEvents);
  // The oldest 250 events have been dropped, so the first one kept has n = 250 and the last n =
  // MaxKeptEvents + 249.
  EXPECT_EQ(kept.front().parameters[0], (Parameter{"n", static_cast<int>(total - Analytics::MaxKeptEvents)}));
  EXPECT_EQ(kept.back().parameters[0], (Parameter{"n", static_cast<int>(total - 1)}));
  std::ifstream in(sdk.eventsFile());
  size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  EXPECT_EQ(lines, total);
}

}  // namespace
