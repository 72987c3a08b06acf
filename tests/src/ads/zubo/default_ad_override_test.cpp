// The default ad's overwrite, cut at every step: a copy of the data folder taken at each
// write the game tells of (as a kill there would leave it) starts the next run with the old
// default ad or the new one, whole, never none and never a mix.
#include "fault_matrix_fixture.hpp"

#include <set>

#include "ads/zubo/default_ad_files.hpp"
#include "engine/store/write_trace.hpp"

namespace {

using namespace fault_matrix;
using Orvik::Ads::DefaultAdFiles;
using Orvik::Common::FileLib;

// What a kill leaves is what is on disk; a copy of it, without the temporaries (the next
// start deletes those).
void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const auto target = to / fs::relative(it->path(), from);
    if (it->is_directory(ec)) {
      fs::create_directories(target);
    } else if (it->path().filename().string().find(".tmp-") == std::string::npos) {
      ASSERT_TRUE(fs::copy_file(it->path(), target)) << target;
    }
  }
}

struct Snapshots {
  fs::path dir = TempDir("kiblo-default-cut");
  std::vector<std::pair<std::string, fs::path>> taken;  // the note and the copy
  ~Snapshots() {
    engine::WriteTrace::SetListener({});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Watch(const fs::path& data) {
    engine::WriteTrace::SetListener([this, data](std::string_view what, std::string_view detail) {
      const fs::path copy = dir / std::to_string(taken.size());
      CopyFolder(data, copy);
      taken.emplace_back(std::string(what) + " " + fs::path(detail).filename().string(), copy);
    });
  }
};

TEST(ZuboDefaultAd, AKillAtAnyStepOfTheOverwriteLeavesTheOldOrTheNewAdWhole) {
  const fs::path data = TempDir("kiblo-default-run");
  SeedOldDefault(data);
  Server server;
  Snapshots snapshots;
  {
    GameRun run(data);
    run.PointAt(server.origin(), server.origin());
    auto& inventory = run.StartInventory();
    snapshots.Watch(data);
    ASSERT_TRUE(run.PlayUntil([&] { return GameRun::AllAble(inventory); }, 300));
    run.Play(1);
    engine::WriteTrace::SetListener({});
  }
  std::set<std::string> seen;
  bool defaultStepsSeen = false;
  for (const auto& [note, copy] : snapshots.taken) {
    SCOPED_TRACE("cut after " + note);
    if (note.find("default_") != std::string::npos) defaultStepsSeen = true;
    const std::string next = NextRunDefault(copy);
    EXPECT_TRUE(next == "old" || next == "new") << next;
    seen.insert(next);
    EXPECT_EQ(FileAreaProblems(copy), "");  // what a cut left was finished or cleared
  }
  EXPECT_TRUE(defaultStepsSeen);
  EXPECT_EQ(seen, (std::set<std::string>{"old", "new"}));
  EXPECT_EQ(NextRunDefault(data), "new");
  EXPECT_EQ(FileAreaProblems(data), "");
  fs::remove_all(data);
}

// What a cut leaves is tidied at the next start: staged files of an overwrite that was not
// switched are deleted (the old ad stays), those of one that was are moved into place.
TEST(ZuboDefaultAd, TheNextStartDropsAnUnswitchedOverwriteAndFinishesASwitchedOne) {
  for (const bool switched : {false, true}) {
    SCOPED_TRACE(switched ? "switched" : "not switched");
    const fs::path data = TempDir("kiblo-default-left");
    SeedOldDefault(data);
    {
      GameRun run(data, false);
      ASSERT_FALSE(FileLib::SaveFileOnDisk(DefaultAdFiles::Staged(ConstValue::DefaultIconPath), Picture(5)));
      ASSERT_FALSE(FileLib::SaveFileOnDisk(DefaultAdFiles::Staged(ConstValue::DefaultBannerPath), Picture(6)));
      if (switched) {
        // The video was already moved before the kill.
        ASSERT_FALSE(FileLib::SaveFileOnDisk(ConstValue::DefaultVideoClipPath, Picture(7)));
        auto& prefs = run.t.app().prefs();
        prefs.SetString(DefaultAdFiles::NextTitleKey, "New Game");
        prefs.SetString(DefaultAdFiles::NextUrlKey, "https://example.com/new");
        prefs.Save();
      }
    }
    {
      GameRun run(data, false);
      auto& inventory = run.StartInventory();
      ASSERT_TRUE(inventory.IsDefaultAssetsAble());
      auto asset = inventory.GetDefaultAssetIfHas();
      EXPECT_EQ(asset->NameGame(), switched ? "New Game" : kOldTitle);
      EXPECT_EQ(asset->Icon()->texture->width(), switched ? 5 : 3);
      EXPECT_EQ(asset->Banner()->texture->width(), switched ? 6 : 4);
      EXPECT_EQ(asset->UrlGame(), switched ? "https://example.com/new" : "https://example.com/old");
      EXPECT_FALSE(run.t.app().prefs().HasKey(DefaultAdFiles::NextTitleKey));
      for (const char* file : {ConstValue::DefaultIconPath, ConstValue::DefaultBannerPath, ConstValue::DefaultVideoClipPath})
        EXPECT_FALSE(FileLib::CheckFileOnDisk(DefaultAdFiles::Staged(file))) << file;
    }
    fs::remove_all(data);
  }
}

}  // namespace
