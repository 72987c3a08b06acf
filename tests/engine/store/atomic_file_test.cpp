/*
 * Exercises whole-file writes and copies and the clearing of temporaries left by writers that
 * ended, against real files in a folder made for each test. Counting the folder's entries after an
 * operation shows whether a temporary stayed behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <string>

#include "engine/store/atomic_file.hpp"
#include "temp_folder.hpp"

namespace {

using engine::AtomicFile;

// Only a view: the string must outlive the call that uses the span.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Counts direct entries, sub-folders included, without descending.
size_t FilesIn(const std::filesystem::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicFile, WriteCreatesAndReplacesLeavingNoTemporaryFile) {
  TempFolder folder;
  const auto file = folder / "a.bin";
  // The empty content comes after a longer one, so bytes surviving from the old file would show.
  for (const std::string content : {"first", "second, longer", ""}) {
    ASSERT_TRUE(AtomicFile::Write(file, Bytes(content)));
    EXPECT_EQ(ReadBytes(file), content);
    EXPECT_EQ(FilesIn(folder.path()), 1u);
  }
  auto failed = AtomicFile::Write(folder / "no/such/folder.bin", Bytes("x"));
  EXPECT_EQ(failed.error, std::errc::no_such_file_or_directory);
  EXPECT_STREQ(failed.step, "creating the temporary file");
}

TEST(AtomicFile, CopyWithoutReplaceLeavesAnExistingDestination) {
  TempFolder folder;
  folder.Write("src", "new");
  folder.Write("dst", "old");
  auto refused = AtomicFile::Copy(folder / "src", folder / "dst", false);
  EXPECT_EQ(refused.error, std::errc::file_exists);
  EXPECT_EQ(ReadBytes(folder / "dst"), "old");
  ASSERT_TRUE(AtomicFile::Copy(folder / "src", folder / "dst", true));
  EXPECT_EQ(ReadBytes(folder / "dst"), "new");
  ASSERT_TRUE(AtomicFile::Copy(folder / "src", folder / "fresh", false));
  EXPECT_EQ(ReadBytes(folder / "fresh"), "new");
  EXPECT_EQ(AtomicFile::Copy(folder / "missing", folder / "other", false).error, std::errc::no_such_file_or_directory);
  // The count also covers the refused copy and the one from a missing source.
  EXPECT_EQ(FilesIn(folder.path()), 3u);  // src, dst, fresh: no temporary file left
}

// What killed writers left is cleared; temporaries of running writers, files that only
// look alike, and (without `recursive`) sub-folders are not touched.
TEST(AtomicFile, RemoveLeftoversClearsOnlyTheTemporariesOfEndedWriters) {
  // A process number known to have ended: the child exits at once and is waited for, since an
  // unreaped child would still hold its number. _exit skips the exit handlers and buffered output
  // inherited from the test runner.
  pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string dead = std::to_string(ended), alive = std::to_string(getpid());
  TempFolder folder;
  // Near misses: no marker, no number after it, a letter inside the process number, and process
  // number 0.
  const char* kept[] = {"preferences.json", "a.tmp-notes.txt", "b.mp4.tmp-12x-3", "deep/c.png.tmp-" "0-1"};
  for (const char* name : kept) folder.Write(name, "x");
  folder.Write("preferences.json.tmp-" + alive + "-77", "mine");
  folder.Write("preferences.json.tmp-" + dead + "-12345", "cut");
  folder.Write("videos/v.mp4.tmp-" + dead + "-9", "cut");

  // The result counts files removed: the leftover under videos needs the recursive call below,
  // which finds just that one.
  EXPECT_EQ(AtomicFile::RemoveLeftovers(folder.path(), false), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / ("preferences.json.tmp-" + dead + "-12345")));
  EXPECT_TRUE(std::filesystem::exists(folder / ("videos/v.mp4.tmp-" + dead + "-9")));
  EXPECT_EQ(AtomicFile::RemoveLeftovers(folder.path(), true), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / ("videos/v.mp4.tmp-" + dead + "-9")));
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(folder / ("preferences.json.tmp-" + alive + "-77")));
  // A missing folder counts as nothing to remove.
  EXPECT_EQ(AtomicFile::RemoveLeftovers(folder / "missing", true), 0);
}

}  // namespace
