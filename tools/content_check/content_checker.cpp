/*
 * Checks a content folder for broken references and for rules that span several records: a
 * complete theme catalogue, enough crack masks, sprite sheets with frames and anchors, the
 * required sounds and a voice for each item. A Run first indexes the records, which already adds
 * findings for unreadable ones, then walks that index in check(), appending to the same list.
 * Missing files and records are left to the reference pass, so the later passes do not repeat
 * them. Findings therefore come grouped by check, not by file.
 */
#include "content_checker.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "asset_probe.hpp"
#include "record_index.hpp"

namespace kiblo::content {

namespace {

using nlohmann::json;
using Record = RecordIndex::Record;

// The six themes that every start unlocks; they must exist by these asset names.
constexpr std::array<const char*, 6> kDefaultThemes{"Food", "Animal", "Car", "Pop_It", "Dinosaur", "Mystery"};
// Every sound name that the game plays.
constexpr std::array<const char*, 8> kPlayedSounds{"Button", "OpenEgg", "SpawnItem", "Wow",
                                                   "Hooray", "ItemToCollection", "BGM", "Camera"};
// Members that hold references to other records (files are told by their extension).
const std::set<std::string> kRecordReferenceMembers{
    "themes", "kibloSheets", "openEggSheets", "balloonSheetSO", "handSheet", "eggAnimation",
    "itemAnim", "collectionBtnAnim", "previousCollectionButtonAnim", "nextCollectionButtonAnim", "cellAnim"};
// Used when no EggController record has an integer clickNeedToBeak.
constexpr int kDefaultTapThreshold = 4;

// A missing member and one that is not an array both count as 0, so callers treat them like an
// empty list.
std::size_t list_size(const json& body, const char* member) {
  const auto it = body.find(member);
  return it != body.end() && it->is_array() ? it->size() : 0;
}

class Run {
 public:
  Run(const std::filesystem::path& root, std::vector<Finding>& findings)
      : findings_(findings), index_(root, findings), probe_(root) {}

  void check() {
    check_references();
    // Without a GameManager record there is no catalogue to compare against; single() has then
    // reported that, and the remaining checks still run.
    const Record* game = single("GameManager", "the theme catalogue");
    if (game != nullptr) {
      check_catalogue(*game);
      check_crack_masks(*game);
    }
    check_sheets();
    check_sounds();
    check_item_voices();
  }

 private:
  void report(const Record& record, std::string message) { findings_.push_back({record.file, 0, std::move(message)}); }

  // With several records of the type, the first in path order is used and the others are not
  // reported.
  const Record* single(const char* type, const char* what) {
    const auto found = index_.of_type(type);
    if (found.empty()) {
      findings_.push_back({".", 0, std::string("no ") + type + " record (" + what + ")"});
      return nullptr;
    }
    return found.front();
  }

  // Walks nested values with the nearest member name: strings in an array go by the array's
  // member, those in an object by their own key. So {"itemVoice": {"clip": "a.ogg"}} is checked
  // and reported as "clip".
  void check_reference_value(const Record& record, const std::string& member, const json& value) {
    if (value.is_array()) {
      for (const auto& element : value) check_reference_value(record, member, element);
      return;
    }
    if (value.is_object()) {
      for (const auto& [key, element] : value.items()) check_reference_value(record, key, element);
      return;
    }
    if (!value.is_string()) return;
    const auto& text = value.get_ref<const std::string&>();
    // A known file extension is enough to have a string probed, whatever its member. Other strings
    // count as references only under the listed members; otherwise plain text would be looked up
    // as records.
    if (AssetProbe::is_file_reference(text)) {
      if (const auto problem = probe_.problem(text)) report(record, member + " refers to \"" + text + "\", which " + *problem);
    } else if (kRecordReferenceMembers.contains(member) && index_.find(text) == nullptr) {
      report(record, member + " refers to record \"" + text + "\", which does not exist");
    }
  }

  void check_references() {
    for (const auto& [path, record] : index_.all()) {
      for (const auto& [member, value] : record.body.items()) {
        if (member != "type") check_reference_value(record, member, value);
      }
    }
  }

  void check_catalogue(const Record& game) {
    std::set<std::string> names;
    const auto themes = game.body.find("themes");
    if (themes == game.body.end() || !themes->is_array() || themes->empty()) {
      report(game, "the theme catalogue (themes) is empty");
    } else {
      for (const auto& reference : *themes) {
        if (!reference.is_string()) continue;
        const auto& path = reference.get_ref<const std::string&>();
        const std::string name = RecordIndex::asset_name(path);
        // The name counts even if its record is missing, so that a broken reference is not also
        // reported as a missing default theme.
        names.insert(name);
        const Record* theme = index_.find(path);
        if (theme == nullptr) continue;  // reported with the references
        // The trailing slash keeps theme "Car" from counting items of a folder such as "Cart".
        if (index_.of_type_under("Item", "_ItemsSO/" + name + "/").empty()) {
          report(*theme, "theme \"" + name + "\" has no items (no Item record under _ItemsSO/" + name + "/)");
        }
        if (list_size(theme->body, "eggShellSprites") == 0) report(*theme, "theme \"" + name + "\" has no egg shells");
      }
    }
    for (const char* name : kDefaultThemes) {
      if (!names.contains(name)) report(game, std::string("default theme \"") + name + "\" is missing from the catalogue");
    }
    for (const Record* item : index_.of_type("Item")) {
      const auto dot = item->file.rfind('.');
      // Only .json files are indexed, so there is always a dot to cut at:
      // "_ItemsSO/Food/Apple.json" gives "Apple".
      const std::string name = RecordIndex::asset_name(item->file.substr(0, dot));
      if (names.contains(name)) report(*item, "item \"" + name + "\" bears a theme's name (they share one key space)");
    }
  }

  void check_crack_masks(const Record& game) {
    int threshold = kDefaultTapThreshold;
    // With several EggController records, the last one in path order that has an integer wins.
    for (const Record* egg : index_.of_type("EggController")) {
      if (egg->body.contains("clickNeedToBeak") && egg->body["clickNeedToBeak"].is_number_integer()) {
        threshold = egg->body["clickNeedToBeak"].get<int>();
      }
    }
    // The count is made signed because the threshold minus one can be negative, which an unsigned
    // comparison would turn into a huge number.
    const auto masks = static_cast<int>(list_size(game.body, "eggCrackedMasks"));
    // The default threshold of 4 needs 3 masks: 2 are reported, 3 or more pass.
    if (masks < threshold - 1) {
      report(game, "eggCrackedMasks holds " + std::to_string(masks) + " crack masks, fewer than the egg's tap threshold (" +
                       std::to_string(threshold) + ") minus one");
    }
  }

  void check_sheets() {
    std::set<std::string> mascot_sheets;
    for (const Record* panel : index_.of_type("GameplayPanel")) {
      // Gathered before the walk below, since a sheet's own record does not tell that a panel
      // lists it.
      for (const auto& reference : panel->body.value("kibloSheets", json::array())) {
        if (reference.is_string()) mascot_sheets.insert(reference.get<std::string>());
      }
    }
    for (const auto& [path, record] : index_.all()) {
      if (record.body["type"] != "SpriteSheetSO") continue;
      const std::size_t frames = list_size(record.body, "listSprites");
      if (frames == 0) report(record, "sprite sheet has no frames (listSprites is empty)");
      // Having faceAnchors at all also marks a mascot sheet; other sheets need none. 5 frames with
      // 4 anchors are reported, spare anchors are not.
      if (mascot_sheets.contains(path) || record.body.contains("faceAnchors")) {
        const std::size_t anchors = list_size(record.body, "faceAnchors");
        if (anchors < frames) {
          report(record, "mascot sheet has " + std::to_string(anchors) + " face anchors for " + std::to_string(frames) +
                             " frames");
        }
      }
    }
  }

  void check_sounds() {
    const Record* audio = single("AudioManager", "the named sounds");
    if (audio == nullptr) return;
    std::set<std::string> names;
    // A missing list becomes an empty array, so every name in kPlayedSounds is then reported.
    for (const auto& sound : audio->body.value("sounds", json::array())) {
      if (sound.is_object() && sound.contains("name") && sound["name"].is_string()) names.insert(sound["name"].get<std::string>());
    }
    for (const char* name : kPlayedSounds) {
      if (!names.contains(name)) report(*audio, std::string("sound \"") + name + "\" that the game plays is missing");
    }
  }

  // Every item says its name after the reveal: its itemVoice clip is a sound named after it
  // (whether that file is there and decodes is checked with the other references).
  void check_item_voices() {
    for (const Record* item : index_.of_type("Item")) {
      const std::string name = RecordIndex::asset_name(item->file.substr(0, item->file.rfind('.')));
      const auto voice = item->body.find("itemVoice");
      // The order matters: the member must be found before it is dereferenced, and "clip" must be
      // present before it is read, as a const lookup of a missing key is undefined.
      const bool has_clip = voice != item->body.end() && voice->is_object() && voice->contains("clip") &&
                            (*voice)["clip"].is_string();
      if (!has_clip) {
        report(*item, "item \"" + name + "\" has no voice (itemVoice with a clip \"" + name + ".ogg\")");
        continue;
      }
      const auto& clip = (*voice)["clip"].get_ref<const std::string&>();
      const auto dot = clip.rfind('.');
      const std::string ext = dot == std::string::npos ? std::string() : clip.substr(dot);
      // For "a/Apple.ogg" the name compared is "Apple". A clip without a dot keeps its whole name
      // but has an empty extension, so it is reported too. Both comparisons are case-sensitive.
      if (RecordIndex::asset_name(clip.substr(0, dot)) != name || (ext != ".ogg" && ext != ".wav")) {
        report(*item, "item \"" + name + "\" has a voice \"" + clip + "\" that is not a sound named after it");
      }
    }
  }

  std::vector<Finding>& findings_;
  // The checks pass records around as pointers into this index, so it must stay unchanged while
  // they run.
  RecordIndex index_;
  AssetProbe probe_;
};

}  // namespace

// Each call reads the folder anew and starts from an empty list.
std::vector<Finding> ContentChecker::run() const {
  std::vector<Finding> findings;
  Run(root_, findings).check();
  return findings;
}

}  // namespace kiblo::content
