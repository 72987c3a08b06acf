/*
 * Checks how the push token is fetched once per run and handed to waiting callbacks. The messaging
 * platform answers outside the frame loop, so most tests wait for the answer and then step a
 * frame, in which the manager takes the token and calls its waiters. Failure, an answer that never
 * comes and a missing settings record each leave the token absent and the callbacks uncalled. The
 * behaviour of the messaging platform has to be chosen before the manager is first reached, since
 * that access is enough to start the fetch.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "analytics/firebase_message_manager.hpp"
#include "common/app_link.hpp"
#include "common/ddol.hpp"
#include "engine/testing/test_app.hpp"
#include "platform/messaging/messaging.hpp"

namespace {

using namespace std::chrono_literals;
using Orvik::Common::AppLink;
using Orvik::FirebaseLib::FCM::FirebaseMessageManager;
using platform::messaging::Messaging;

struct PushRun {
  engine::TestApp t;
  AppLink::Scope link{t.app()};
  explicit PushRun(std::filesystem::path content = KIBLO_CONTENT_DIR) : t(engine::TestApp::Options{content, {}}) {
    sdk().SetDelay(0ms);  // the answer is awaited with WaitUntilAnswered, not timed
  }
  Messaging& sdk() { return *AppLink::messaging(); }
  long long frame() { return t.app().time().frameCount(); }
};

// A frame of -1 means the callback has not run.
struct Answer {
  std::string token;
  long long frame = -1;
};

TEST(PushToken, WaitersBeforeTheTokenAreAllCalledInTheFrameItIsSeen) {
  PushRun run;
  auto& fcm = FirebaseMessageManager::Instance();
  EXPECT_FALSE(fcm.IsTokenReady());
  // Sized up front because the callbacks keep references to the elements; growing the vector later
  // could move them and leave those references dangling.
  std::vector<Answer> answers(2);
  for (auto& a : answers) fcm.CheckAndGetToken([&run, &a](const std::string& token) { a = {token, run.frame()}; });
  ASSERT_TRUE(run.sdk().WaitUntilAnswered(10s));
  EXPECT_FALSE(fcm.IsTokenReady());  // the answer is taken in a frame, on the main thread
  run.t.Step();
  ASSERT_TRUE(fcm.IsTokenReady());
  EXPECT_TRUE(Messaging::IsWellFormed(fcm.UserToken()));
  for (auto& a : answers) {
    EXPECT_EQ(a.token, fcm.UserToken());
    EXPECT_EQ(a.frame, run.frame());
  }
  run.t.RunFor(1);
  EXPECT_EQ(answers[0].frame, answers[1].frame);  // each called once

  Answer late;
  // The token is already known here, yet the recorded frame must match the one just stepped, so a
  // late caller is also answered in a frame and not inside CheckAndGetToken. The null callback
  // after it must pass through the same step without being called.
  fcm.CheckAndGetToken([&](const std::string& token) { late = {token, run.frame()}; });
  fcm.CheckAndGetToken(nullptr);
  run.t.Step();
  EXPECT_EQ(late.token, fcm.UserToken());
  EXPECT_EQ(late.frame, run.frame());
  EXPECT_EQ(&FirebaseMessageManager::Instance(), &fcm);
  EXPECT_EQ(run.sdk().requestCount(), 1);  // once per run
}

TEST(PushToken, TheFetchRunsOnTheRelayAndSurvivesSceneLoads) {
  PushRun run;
  run.t.app().scenes().Register("Next", [](engine::World& w) { w.CreateObject("Next root"); });
  FirebaseMessageManager::Instance().Preload();
  ASSERT_NE(run.t.Find("DDOL"), nullptr);
  // The scene changes before the answer has been taken. A fetch hosted by an object of the old
  // scene would end with it, and the token would never become ready.
  run.t.app().scenes().LoadScene("Next");
  run.t.Step();
  ASSERT_TRUE(run.sdk().WaitUntilAnswered(10s));
  run.t.Step();
  EXPECT_TRUE(FirebaseMessageManager::Instance().IsTokenReady());
}

TEST(PushToken, AFailedTaskIsLoggedAndLeavesTheTokenAbsent) {
  PushRun run;
  run.sdk().SetBehaviour(Messaging::Behaviour::Fail);
  auto& fcm = FirebaseMessageManager::Instance();
  int calls = 0;
  fcm.CheckAndGetToken([&](const std::string&) { ++calls; });
  ASSERT_TRUE(run.sdk().WaitUntilAnswered(10s));
  // Running on after the failure shows that the error is logged once, not every frame, and that
  // the waiter stays uncalled.
  run.t.RunFor(2);
  EXPECT_FALSE(fcm.IsTokenReady());
  EXPECT_EQ(fcm.UserToken(), "");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(run.t.logs().Count("FirebaseMessageManager: the push token could not be fetched", engine::LogLevel::Error),
            1u);
}

TEST(PushToken, ANeverCompletingTaskKeepsEveryWaiterWaitingQuietly) {
  PushRun run;
  run.sdk().SetBehaviour(Messaging::Behaviour::NeverComplete);
  auto& fcm = FirebaseMessageManager::Instance();
  int calls = 0;
  fcm.CheckAndGetToken([&](const std::string&) { ++calls; });
  run.t.RunFor(30, 10);
  EXPECT_FALSE(fcm.IsTokenReady());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(run.t.logs().lines().empty());
}

TEST(PushToken, WithoutTheRecordEveryAccessLogsAndNothingIsFetched) {
  PushRun run{""};
  FirebaseMessageManager::Instance().Preload();
  FirebaseMessageManager::Instance().CheckAndGetToken([](const std::string&) { FAIL() << "no token without the record"; });
  run.t.RunFor(1);
  // One error for each of the two Instance() calls so far. The access on the last line comes after
  // the count.
  EXPECT_EQ(run.t.logs().Count("the \"FCM setting\" record is missing", engine::LogLevel::Error), 2u);
  EXPECT_EQ(run.sdk().requestCount(), 0);
  EXPECT_FALSE(FirebaseMessageManager::Instance().IsTokenReady());
}

TEST(PushToken, EachRunFetchesItsOwnAndTheInstallationKeepsItsToken) {
  // The process id keeps test processes running side by side out of each other's data folder.
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("kiblo-fcm-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::string tokens[2];
  // Each pass builds and destroys a whole app over the same data folder, like two launches of one
  // installation. The folder is cleared only before the first pass and after the second, so the
  // second can find what the first stored.
  for (auto& token : tokens) {
    engine::TestApp t(engine::TestApp::Options{KIBLO_CONTENT_DIR, data});
    AppLink::Scope link{t.app()};
    auto& fcm = FirebaseMessageManager::Instance();
    ASSERT_TRUE(AppLink::messaging()->WaitUntilAnswered(10s));
    t.Step();
    ASSERT_TRUE(fcm.IsTokenReady());
    token = fcm.UserToken();
  }
  std::filesystem::remove_all(data);
  EXPECT_EQ(tokens[0], tokens[1]);
}

}  // namespace
