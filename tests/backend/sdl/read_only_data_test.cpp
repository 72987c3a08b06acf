#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "executable_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// The data folder is read-only from the start (a tmpfs remounted read-only when the test
// may mount one; a folder without write permission otherwise).
class ReadOnlyData : public ExecutableFixture {
 protected:
  ReadOnlyData() : ExecutableFixture("kiblo-ro-") {}
  void SetUp() override {
    ExecutableFixture::SetUp();
    mount_ = dir / "disk";
    fs::create_directories(mount_);
    mounted_ = ::mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=1m") == 0;
    data_ = mount_ / "data";
    fs::create_directories(data_);
  }
  void TearDown() override {
    SetWritable(true);
    if (mounted_) ::umount2(mount_.c_str(), MNT_DETACH);
    ExecutableFixture::TearDown();
  }
  void SetWritable(bool writable) {
    if (mounted_) ::mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT | (writable ? 0 : MS_RDONLY), "size=1m");
    else ::chmod(data_.c_str(), writable ? 0755 : 0555);
  }
  int RunOn(const std::string& args) { return Run("--data-dir '" + data_.string() + "' " + args); }

  fs::path mount_, data_;
  bool mounted_ = false;
};

// A run on a folder it cannot write says so once and plays on, the progress in memory (no
// save is tried, so no more lines); the file there stays as it was, and the next run on the
// folder made writable again reads it clean.
TEST_F(ReadOnlyData, TheRunSaysSoOnceAndPlaysOnLeavingTheFileAsItWas) {
  if (!mounted_ && ::geteuid() == 0) GTEST_SKIP() << "root without mount: a folder's permissions do not stop root";
  ASSERT_EQ(RunOn("--headless --frames 30"), 0) << Err();
  const fs::path file = data_ / "preferences.json";
  const std::string before = Read(file);
  ASSERT_FALSE(before.empty());

  std::ofstream(dir / "collect.txt") << "at 7.0 tap Canvas/IntroDialog/Intro 1\n"
                                        "at 7.5 tap Canvas/IntroDialog/Intro 2\n"
                                        "at 8.0 tap Canvas/IntroDialog/Intro 3\n"
                                        "at 9.5 tap Canvas/MainMenuPanel/PlayButton\n"
                                        "at 10.5 tap Canvas/SelectThemePanel/Views/All themes/Viewport/Content/Food\n"
                                        "at 11.2 tap Canvas/PopupPanel/CameraDialog/RefuseButton\n"
                                        "at 11.5 tap Canvas/Egg\nat 11.8 tap Canvas/Egg\nat 12.1 tap Canvas/Egg\n"
                                        "at 12.4 tap Canvas/Egg\nat 14.4 tap Canvas/Item\nat 16.0 quit\n";
  SetWritable(false);
  EXPECT_EQ(RunOn("--headless --network online --script '" + (dir / "collect.txt").string() + "'"), 0) << Err();
  const std::string err = Err();
  EXPECT_EQ(CountOf(err, "cannot be written"), 1u) << err;
  EXPECT_NE(err.find("progress is kept in memory for this run only"), std::string::npos) << err;
  EXPECT_EQ(CountOf(err, "Preferences:"), 0u) << err;
  EXPECT_EQ(Read(file), before);

  SetWritable(true);
  ASSERT_EQ(RunOn("--headless --frames 30"), 0) << Err();
  EXPECT_EQ(CountOf(Err(), "Preferences:"), 0u) << Err();
  EXPECT_EQ(Read(file), before);
}

}  // namespace
