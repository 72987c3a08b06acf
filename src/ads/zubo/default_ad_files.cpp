/*
 * Swaps the stored default ad by way of staged copies, with the saved NextTitleKey as the mark
 * that a replacement is under way. Replace stages the files, saves the mark and calls Finish;
 * Recover looks for the mark at the next start and either calls Finish again or clears staged
 * leftovers. Finish can be repeated, because it skips files that have already moved and removes
 * the mark after the moves are done.
 */
#include "ads/zubo/default_ad_files.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "common/file_lib.hpp"
#include "engine/store/atomic_file.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/store/write_trace.hpp"

namespace Orvik::Ads {

namespace {
using Common::FileLib;

// Finish syncs the folder of the first entry alone, so the three paths need to share one folder.
constexpr const char* kFinalPaths[] = {ConstValue::DefaultIconPath, ConstValue::DefaultBannerPath,
                                       ConstValue::DefaultVideoClipPath};

void Error(const std::string& what) { AdsManager::LogError(ConstValue::ZuboAds, "Override default assets failed: " + what); }
}  // namespace

void DefaultAdFiles::DropStaged() {
  for (const char* path : kFinalPaths) FileLib::DeleteFile(Staged(path));
}

bool DefaultAdFiles::Replace(engine::PreferenceStore& prefs, std::span<const uint8_t> icon,
                             std::span<const uint8_t> banner, std::string_view videoShortPath, const std::string& title,
                             const std::string& url) {
  if (icon.empty() || banner.empty()) {
    Error("the ad has no pictures");
    return false;
  }
  DropStaged();  // from a cut replacement of this run, if any
  std::error_code failed = FileLib::SaveFileOnDisk(Staged(ConstValue::DefaultIconPath), icon);
  // Each step runs only if the one before it worked, so `failed` keeps the first error and that is
  // the one logged.
  if (!failed) failed = FileLib::SaveFileOnDisk(Staged(ConstValue::DefaultBannerPath), banner);
  if (!failed) failed = FileLib::CopyFile(videoShortPath, Staged(ConstValue::DefaultVideoClipPath));
  if (failed) {
    DropStaged();
    Error(failed.message());
    return false;
  }
  // The switch: from this save on, the new ad is the default, whatever happens next.
  prefs.SetString(NextTitleKey, title);
  prefs.SetString(NextUrlKey, url);
  if (!prefs.Save()) {
    // The keys must not stay in memory after a failed save: a later save of some other preference
    // would write them out and switch to files that are dropped here.
    prefs.DeleteKey(NextTitleKey);
    prefs.DeleteKey(NextUrlKey);
    DropStaged();
    Error("the preferences could not be saved");
    return false;
  }
  return Finish(prefs);
}

bool DefaultAdFiles::Finish(engine::PreferenceStore& prefs) {
  bool moved = true;
  for (const char* path : kFinalPaths) {
    const std::string from = FileLib::ConvertShortPathToFullPath(Staged(path));
    const std::string to = FileLib::ConvertShortPathToFullPath(path);
    if (from.empty()) return false;
    std::error_code ec;
    // If an earlier pass moved the icon but not the banner, this pass skips the icon and goes on
    // with the banner.
    if (!std::filesystem::exists(from, ec)) continue;  // moved before a kill
    // Told as a write of the final name, so that a kill test can aim at the moves too.
    engine::WriteTrace::Note("write-begin", to);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
      Error("cannot move " + from + " to " + to + " (" + std::error_code(errno, std::generic_category()).message() + ")");
      moved = false;
      continue;
    }
    engine::WriteTrace::Note("write-end", to);
  }
  // The folder is synced before the mark goes, so the renames are on disk ahead of the key change
  // that stops them from being repeated.
  engine::AtomicFile::SyncFolder(std::filesystem::path(FileLib::ConvertShortPathToFullPath(kFinalPaths[0])).parent_path());
  if (!moved) return false;
  prefs.SetString(ConstValue::DefaultUrlGameKey, prefs.GetString(NextUrlKey));
  prefs.SetString(ConstValue::DefaultTitleKey, prefs.GetString(NextTitleKey));
  prefs.DeleteKey(NextTitleKey);
  prefs.DeleteKey(NextUrlKey);
  // Unsaved, the next start finds the switch again and only changes the keys.
  prefs.Save();
  return true;
}

DefaultAdFiles::Recovery DefaultAdFiles::Recover(engine::PreferenceStore& prefs) {
  // Presence of the key decides, not its content, so an ad with an empty title is still finished.
  if (prefs.HasKey(NextTitleKey)) return Finish(prefs) ? Recovery::Finished : Recovery::Pending;
  bool any = false;
  for (const char* path : kFinalPaths) any = FileLib::CheckFileOnDisk(Staged(path)) || any;
  if (!any) return Recovery::Nothing;
  DropStaged();
  return Recovery::Dropped;
}

}  // namespace Orvik::Ads
