#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/file_lib.hpp"
#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"
#include "gameplay_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// A data folder that can fill up, turn read-only or vanish while the game runs. It is a
// small tmpfs of its own when the test may mount one (root); otherwise stand-ins with the
// same effect on every write: a file size limit (RLIMIT_FSIZE) for a full disk, and a folder
// without write permission for a read-only one.
class TroubledFolder {
 public:
  enum class Trouble { Full, ReadOnly, Vanished };

  TroubledFolder() {
    std::string pattern = (fs::temp_directory_path() / "kiblo-disk-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    mounted_ = ::mount("tmpfs", root_.c_str(), "tmpfs", 0, "size=512k") == 0;
    fs::create_directories(data());
  }
  ~TroubledFolder() {
    Recover();
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path data() const { return root_ / "data"; }
  bool tmpfs() const { return mounted_; }

  void Start(Trouble trouble) {
    trouble_ = trouble;
    switch (trouble) {
      case Trouble::Full:
        if (mounted_) {
          std::ofstream filler(root_ / "filler", std::ios::binary);
          const std::string block(4096, 'x');
          while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
          }
        } else {
          ::signal(SIGXFSZ, SIG_IGN);
          ::getrlimit(RLIMIT_FSIZE, &saved_limit_);
          rlimit tight = saved_limit_;
          tight.rlim_cur = 64;  // every progress file is larger
          ::setrlimit(RLIMIT_FSIZE, &tight);
        }
        break;
      case Trouble::ReadOnly:
        if (mounted_) ::mount(nullptr, root_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=512k");
        else ::chmod(data().c_str(), 0555);
        break;
      case Trouble::Vanished:
        fs::remove_all(data());
        break;
    }
  }
  void Recover() {
    if (!trouble_) return;
    switch (*trouble_) {
      case Trouble::Full:
        if (mounted_) fs::remove(root_ / "filler");
        else ::setrlimit(RLIMIT_FSIZE, &saved_limit_);
        break;
      case Trouble::ReadOnly:
        if (mounted_) ::mount(nullptr, root_.c_str(), nullptr, MS_REMOUNT, "size=512k");
        else ::chmod(data().c_str(), 0755);
        break;
      case Trouble::Vanished:
        break;
    }
    trouble_.reset();
  }

 private:
  fs::path root_;
  bool mounted_ = false;
  std::optional<Trouble> trouble_;
  rlimit saved_limit_{};
};

// The name of the item of the egg on screen, after opening it and sending it to the album.
std::string Collect(egg_test::EggScreenApp& game) {
  game.TapEgg(4);
  game.t.RunFor(1.8);
  std::string name = game.panel().itemInEgg ? game.panel().itemInEgg->name() : "";
  EXPECT_TRUE(game.t.Tap(egg_test::kItem));
  game.t.RunFor(2.1);
  return name;
}

// The progress file as the next start reads it: the ints it holds, and whether it read clean.
std::set<std::string> Saved(const fs::path& file, bool& clean) {
  engine::Log log;
  auto capture = std::make_shared<engine::CaptureLogSink>();
  log.AddSink(capture);
  engine::PreferenceStore prefs(file, log);
  clean = capture->lines().empty();
  std::set<std::string> keys;
  for (const char* theme : DataManager::DefaultThemes)
    if (prefs.GetInt(theme) == 1) keys.insert(theme);
  for (auto& entry : fs::directory_iterator(KIBLO_CONTENT_DIR "/_ItemsSO/Food"))
    if (entry.path().extension() == ".json" && prefs.GetInt(entry.path().stem().string()) == 1)
      keys.insert(entry.path().stem().string());
  return keys;
}

// The data folder fills up, turns read-only or vanishes in the middle of play: what the
// child collects meanwhile stays in the game (the album shows it), one error line says the
// progress could not be saved, nothing half written is left, and once the folder is
// writable again it is all saved within seconds, in a file that reads clean.
TEST(DiskTrouble, ProgressStaysInMemoryWithOneLineAndIsSavedWholeOnceTheDiskIsBack) {
  using Trouble = TroubledFolder::Trouble;
  struct Case {
    const char* name;
    Trouble trouble;
    size_t errorLines;  // a vanished folder is made again by the next save: nothing to say
  };
  const Case cases[] = {{"full", Trouble::Full, 1}, {"read-only", Trouble::ReadOnly, 1}, {"vanished", Trouble::Vanished, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TroubledFolder folder;
    if (!folder.tmpfs()) std::cout << "[ note     ] no tmpfs can be mounted here: the stand-ins are used\n";
    egg_test::EggScreenApp game(folder.data());
    game.Enter("Food");
    std::set<std::string> collected = {Collect(game)};
    const fs::path file = game.t.app().prefs().file();
    ASSERT_TRUE(fs::exists(file));

    folder.Start(c.trouble);
    const size_t before = game.t.logs().Count("Preferences: cannot save", engine::LogLevel::Error);
    for (int i = 0; i < 3; ++i) collected.insert(Collect(game));
    for (auto& item : collected) EXPECT_EQ(DataManager::GetCollectedItem(item), 1) << item;
    EXPECT_EQ(game.t.logs().Count("Preferences: cannot save", engine::LogLevel::Error) - before, c.errorLines);
    // A download meanwhile fails whole: nothing under its name, no temporary left.
    const std::vector<uint8_t> creative(200 * 1024, 7);
    const auto written = Orvik::Common::FileLib::SaveFileOnDisk("videos/ad.mp4", creative);
    if (c.trouble != Trouble::Vanished) {
      EXPECT_TRUE(written);
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(folder.data() / "files", ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        EXPECT_TRUE(it->is_directory()) << it->path();
    }

    // Once the folder takes files again, the progress reaches it without waiting for the next
    // new item (the child may only find ones the album has already).
    folder.Recover();
    game.t.RunFor(DataManager::RetrySeconds + 0.5);
    EXPECT_EQ(game.t.logs().Count("saved " + file.string() + " again"), c.errorLines);
    bool clean = false;
    const std::set<std::string> saved = Saved(file, clean);
    EXPECT_TRUE(clean);
    for (auto& item : collected) EXPECT_EQ(saved.count(item), 1u) << item;
    for (const char* theme : DataManager::DefaultThemes) EXPECT_EQ(saved.count(theme), 1u) << theme;
    EXPECT_FALSE(Orvik::Common::FileLib::SaveFileOnDisk("videos/ad.mp4", creative));
  }
}

}  // namespace
