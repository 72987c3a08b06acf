#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace Orvik::Ads {

// The in-house network's default ad on the device: icon, banner and video in the file area
// under fixed names, title and store address in the preference store. It is replaced whole
// or not at all, so that a kill at any moment leaves the next run the old ad or the new one,
// never a mix and never none. The new files are first written whole under staging names
// ("next_" + the final name); then one save of the preference store records the new title
// and address as the next default (the switch); then each staged file is renamed onto its
// final name and the title and address take their usual keys. At the next start, a
// replacement cut before its switch is thrown away, one cut after it is finished.
class DefaultAdFiles {
 public:
  static constexpr const char* NextTitleKey = "default_next_title_zubo";
  static constexpr const char* NextUrlKey = "default_next_url_zubo";

  // Staging name of a default file.
  static std::string Staged(std::string_view finalShortPath) { return "next_" + std::string(finalShortPath); }

  // Replaces the default ad with these pictures (PNG bytes), a copy of the file area's
  // `videoShortPath`, and `title` and `url`. False, with an error line, when a step before
  // the switch fails (the old ad stays, nothing staged is left) or a move after it does (the
  // next start tries the moves again).
  static bool Replace(engine::PreferenceStore& prefs, std::span<const uint8_t> icon, std::span<const uint8_t> banner,
                      std::string_view videoShortPath, const std::string& title, const std::string& url);

  enum class Recovery { Nothing, Dropped, Finished, Pending };
  // At start, before the default ad is read: what a cut replacement left is thrown away
  // (Dropped: before its switch) or finished (Finished). Pending: a switched replacement
  // whose files could not be moved yet; the default ad must not be read (it may be a mix).
  static Recovery Recover(engine::PreferenceStore& prefs);

 private:
  // The moves and key changes after the switch; false when a move failed.
  static bool Finish(engine::PreferenceStore& prefs);
  static void DropStaged();
};

}  // namespace Orvik::Ads
