/*
 * Checks how a messaging token is made, stored and handed out through tasks that complete on a
 * worker. Making a second Messaging object over the same folder stands for a later run of the
 * installation, and a second folder stands for another installation. Waits are limited to ten
 * seconds, so a missing answer fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"
#include "platform/messaging/messaging.hpp"
#include "tests/engine/store/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::messaging::Messaging;

struct Fixture {
  TempFolder data;
  engine::Log log;
  std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();
  Fixture() { log.AddSink(capture); }
  // The token a fresh stand-in over the data folder hands out.
  std::string TokenOfARun() {
    // Lives for this call alone, so the data folder is all that one run passes to the next.
    Messaging sdk(data.path(), log);
    sdk.SetDelay(0ms);
    auto task = sdk.GetTokenAsync();
    EXPECT_TRUE(task->WaitFor(10s));
    return task->Result();
  }
};

TEST(Messaging, TheTokenArrivesLaterOnTheWorkerAndIsKeptForTheInstallation) {
  Fixture f;
  Messaging sdk(f.data.path(), f.log);
  auto task = sdk.GetTokenAsync();
  EXPECT_FALSE(task->IsCompleted());  // the default delay is far longer than this test's next line
  ASSERT_TRUE(task->WaitFor(10s));
  EXPECT_FALSE(task->IsFaulted());
  const std::string token = task->Result();
  EXPECT_TRUE(Messaging::IsWellFormed(token)) << token;
  EXPECT_EQ(sdk.requestCount(), 1);

  auto again = sdk.GetTokenAsync();
  ASSERT_TRUE(again->WaitFor(10s));
  EXPECT_EQ(again->Result(), token);
  EXPECT_EQ(f.TokenOfARun(), token);  // a later run of the same installation
  // Masked to the permission bits and compared whole: the owner may read and write, and nobody
  // else has access.
  EXPECT_EQ(fs::status(sdk.tokenFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  Fixture other;
  EXPECT_NE(other.TokenOfARun(), token);
  EXPECT_TRUE(f.capture->lines().empty());
}

TEST(Messaging, ADamagedStoredTokenIsReplaced) {
  for (std::string stored : {"", "local:xyz", "not a token at all\n"}) {
    Fixture f;
    fs::create_directories(f.data.path() / "messaging");
    std::ofstream(f.data.path() / "messaging" / "token") << stored;
    const std::string token = f.TokenOfARun();
    EXPECT_TRUE(Messaging::IsWellFormed(token)) << stored;
    EXPECT_EQ(f.capture->Count("is damaged; a new one is made", engine::LogLevel::Warning), 1u) << stored;
    // The same token from another run shows that the replacement was stored, not just returned.
    EXPECT_EQ(f.TokenOfARun(), token) << stored;
  }
}

TEST(Messaging, AnUnwritableFolderStillGivesATokenForThisRun) {
  Fixture f;
  std::ofstream(f.data.path() / "messaging") << "a file where the folder should be";
  EXPECT_TRUE(Messaging::IsWellFormed(f.TokenOfARun()));
  EXPECT_EQ(f.capture->Count("cannot store the token", engine::LogLevel::Warning), 1u);
}

TEST(Messaging, ToldToFailOrNeverComplete) {
  Fixture f;
  Messaging sdk(f.data.path(), f.log);
  sdk.SetDelay(0ms);
  sdk.SetBehaviour(Messaging::Behaviour::Fail);
  auto failed = sdk.GetTokenAsync();
  // Changed while the first request may still be waiting; that one has to fail all the same, so a
  // request keeps the behaviour it was made under.
  sdk.SetBehaviour(Messaging::Behaviour::NeverComplete);
  auto never = sdk.GetTokenAsync();
  ASSERT_TRUE(failed->WaitFor(10s));
  EXPECT_TRUE(failed->IsFaulted());
  EXPECT_EQ(failed->Result(), "");
  EXPECT_FALSE(failed->Error().empty());
  // True although one task stays open: a request told never to complete is not waited for.
  EXPECT_TRUE(sdk.WaitUntilAnswered(10s));
  EXPECT_FALSE(never->IsCompleted());
  EXPECT_FALSE(fs::exists(sdk.tokenFile()));
}

TEST(Messaging, DestroyedWithARequestPendingLeavesItIncomplete) {
  Fixture f;
  std::shared_ptr<const platform::messaging::TokenTask> task;
  {
    Messaging sdk(f.data.path(), f.log);
    // Destruction has to drop the waiting request at once, and the task, held outside the block,
    // stays readable afterwards.
    sdk.SetDelay(1h);
    task = sdk.GetTokenAsync();
  }  // must not wait the hour
  EXPECT_FALSE(task->IsCompleted());
}

}  // namespace
