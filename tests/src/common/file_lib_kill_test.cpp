#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "common/file_lib.hpp"
#include "file_lib_fixture.hpp"

namespace {

using Orvik::Common::FileLib;

// Temporary files of writes under way (or of writes killed before), beside `name`.
int TemporariesOf(const std::filesystem::path& area, const std::string& name) {
  int n = 0;
  for (auto& entry : std::filesystem::directory_iterator(area)) {
    n += entry.path().filename().string().rfind(name + ".tmp-", 0) == 0;
  }
  return n;
}

void RemoveTemporaries(const std::filesystem::path& area) {
  for (auto& entry : std::filesystem::directory_iterator(area)) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) std::filesystem::remove(entry.path());
  }
}

// A child process deletes and copies one file and rewrites another, over and over, and is
// killed at random moments and at moments when a copy or a write is seen under way: the
// rewritten file must always hold one whole state, the copied one a whole state or nothing.
TEST_F(FileLibFixture, AKillDuringAWriteOrACopyLeavesTheOldFileOrNone) {
  constexpr size_t kBlob = 1 << 20;  // large enough that a write takes a while
  const std::string states[2] = {std::string(kBlob, 'a'), std::string(kBlob, 'b')};
  ASSERT_FALSE(FileLib::SaveFileOnDisk("state_0.bin", Bytes(states[0])));
  ASSERT_FALSE(FileLib::SaveFileOnDisk("state_1.bin", Bytes(states[1])));
  ASSERT_FALSE(FileLib::SaveFileOnDisk("saved.bin", Bytes(states[0])));
  const auto area = t.dataDir() / "files";

  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicros(0, 60000);
  for (int round = 0; round < 30; ++round) {
    RemoveTemporaries(area);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      char c = 1;
      if (write(ready[1], &c, 1) != 1) _exit(1);
      for (int i = 0;; ++i) {
        const int s = i % 2;
        FileLib::DeleteFile("copied.bin");
        FileLib::CopyFile(s ? "state_1.bin" : "state_0.bin", "copied.bin");
        FileLib::SaveFileOnDisk("saved.bin", Bytes(states[s]));
      }
    }
    close(ready[1]);
    char c = 0;
    const bool started = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    if (round % 3 == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    } else {
      const char* name = round % 3 == 1 ? "copied.bin" : "saved.bin";
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (TemporariesOf(area, name) == 0 && std::chrono::steady_clock::now() < deadline) {
      }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "round " << round;
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    auto saved = FileLib::LoadFileOnDisk("saved.bin");
    ASSERT_TRUE(saved) << "round " << round;
    const std::string now = Text(*saved);
    ASSERT_TRUE(now == states[0] || now == states[1]) << "round " << round << ": " << now.size() << " bytes";
    if (auto copied = FileLib::LoadFileOnDisk("copied.bin")) {
      const std::string text = Text(*copied);
      ASSERT_TRUE(text == states[0] || text == states[1]) << "round " << round << ": " << text.size() << " bytes";
    }
  }
}

}  // namespace
