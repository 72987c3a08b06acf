/*
 * Runs the content checker over small content folders with one fault each and expects exactly one
 * finding with the right file, line and message. Each row of the table starts from a fresh, valid
 * ContentFixture, spoils it through its own function, and then the checker reads the folder from
 * disk. Two plain tests run the checker on the untouched fixture and on the real content folder
 * and expect no findings. As a row demands a single finding, the fixture must stay valid by itself
 * and a breakage must not trip a second rule.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content_checker.hpp"
#include "content_fixture.hpp"

namespace {

using kiblo::content::ContentChecker;
using kiblo::content::Finding;
using nlohmann::json;

// Puts one finding on each line, so that a wrong count shows what the checker said instead.
std::string describe(const std::vector<Finding>& findings) {
  std::string out;
  for (const auto& f : findings) out += f.to_string() + "\n";
  return out;
}

// One row of the table. The name becomes both the test's name and part of its temporary folder's
// name, so it must be unique and hold just letters, digits and underscores.
struct BrokenCopy {
  const char* name;
  std::function<void(const ContentFixture&)> breakage;
  const char* file;
  // 0 stands for a finding that concerns the record as a whole; the record that does not parse is
  // the one row with a real line.
  int line;
  const char* message;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside BrokenCopy;
// otherwise a failure would print the struct's raw bytes.
void PrintTo(const BrokenCopy& copy, std::ostream* out) { *out << copy.name; }

// Reads the record, lets the caller change it in memory and writes it back whole. The asset goes
// without ".json" here, while remove and write_text take the full file name.
void edit(const ContentFixture& content, const std::string& asset, const std::function<void(json&)>& change) {
  json record = content.read(asset);
  change(record);
  content.write(asset, record);
}

// The rows lean on the fixture's order and counts: theme 5 is "Mystery" and sound 7 is "Camera".
// Its 3 crack masks just satisfy the threshold of 4 (4 - 1 = 3), so either 2 masks or a threshold
// of 5 (5 - 1 = 4) breaks the rule.
const std::vector<BrokenCopy> kBrokenCopies{
    {"theme_without_items", [](const auto& c) { c.remove("_ItemsSO/Car/Car toy.json"); }, "_ItemsSO/Car/Car.json", 0,
     "theme \"Car\" has no items"},
    {"theme_without_egg_shells",
     [](const auto& c) { edit(c, "_ItemsSO/Car/Car", [](json& r) { r["eggShellSprites"] = json::array(); }); },
     "_ItemsSO/Car/Car.json", 0, "theme \"Car\" has no egg shells"},
    {"too_few_crack_masks",
     [](const auto& c) { edit(c, "GameManager", [](json& r) { r["eggCrackedMasks"] = {"pic.png", "pic.png"}; }); },
     "GameManager.json", 0, "holds 2 crack masks, fewer than the egg's tap threshold (4) minus one"},
    {"too_few_crack_masks_for_a_higher_threshold",
     [](const auto& c) { edit(c, "EggController", [](json& r) { r["clickNeedToBeak"] = 5; }); }, "GameManager.json", 0,
     "holds 3 crack masks, fewer than the egg's tap threshold (5) minus one"},
    {"default_theme_missing",
     [](const auto& c) { edit(c, "GameManager", [](json& r) { r["themes"].erase(5); }); }, "GameManager.json", 0,
     "default theme \"Mystery\" is missing from the catalogue"},
    {"item_named_like_a_theme",
     [](const auto& c) { c.add_item("_ItemsSO/Food/Car"); },
     "_ItemsSO/Food/Car.json", 0, "item \"Car\" bears a theme's name"},
    {"item_without_its_voice",
     [](const auto& c) { edit(c, "_ItemsSO/Car/Car toy", [](json& r) { r.erase("itemVoice"); }); },
     "_ItemsSO/Car/Car toy.json", 0, "item \"Car toy\" has no voice"},
    {"item_voice_named_after_another_item",
     [](const auto& c) {
       // The clip is another item's sound that does exist, so the naming rule is broken and not
       // the rule about missing files.
       edit(c, "_ItemsSO/Car/Car toy", [](json& r) { r["itemVoice"]["clip"] = "_ItemsSO/Food/Food toy.wav"; });
     },
     "_ItemsSO/Car/Car toy.json", 0, "is not a sound named after it"},
    {"item_voice_file_missing",
     [](const auto& c) { c.remove("_ItemsSO/Car/Car toy.wav"); }, "_ItemsSO/Car/Car toy.json", 0,
     "clip refers to \"_ItemsSO/Car/Car toy.wav\", which does not exist"},
    {"sheet_without_frames",
     [](const auto& c) { edit(c, "Burst", [](json& r) { r["listSprites"] = json::array(); }); }, "Burst.json", 0,
     "sprite sheet has no frames"},
    {"fewer_face_anchors_than_frames",
     [](const auto& c) { edit(c, "Kiblo idle", [](json& r) { r["faceAnchors"].erase(1); }); }, "Kiblo idle.json", 0,
     "mascot sheet has 1 face anchors for 2 frames"},
    {"played_sound_missing",
     [](const auto& c) { edit(c, "AudioManager", [](json& r) { r["sounds"].erase(7); }); }, "AudioManager.json", 0,
     "sound \"Camera\" that the game plays is missing"},
    {"referenced_file_missing",
     [](const auto& c) { edit(c, "_ItemsSO/Food/Food toy", [](json& r) { r["itemSprite"] = "gone.png"; }); },
     "_ItemsSO/Food/Food toy.json", 0, "itemSprite refers to \"gone.png\", which does not exist"},
    {"referenced_picture_does_not_decode",
     [](const auto& c) {
       // The eight signature bytes are right, so a look at the signature alone would accept this
       // file; it has to be decoded to fail.
       c.write_text("broken.png", "\x89PNG\r\n\x1a\n but then nothing");
       edit(c, "_ItemsSO/Food/Food", [](json& r) { r["themeIcon"] = "broken.png"; });
     },
     "_ItemsSO/Food/Food.json", 0, "themeIcon refers to \"broken.png\", which does not decode as PNG"},
    {"referenced_sound_does_not_decode",
     [](const auto& c) {
       c.write_text("noise.ogg", "definitely not vorbis, just text long enough to read a header");
       edit(c, "AudioManager", [](json& r) { r["sounds"][0]["clip"] = "noise.ogg"; });
     },
     "AudioManager.json", 0, "clip refers to \"noise.ogg\", which is not an Ogg Vorbis file"},
    {"referenced_record_missing",
     [](const auto& c) { edit(c, "GameplayPanel", [](json& r) { r["openEggSheets"] = "Nowhere"; }); },
     "GameplayPanel.json", 0, "openEggSheets refers to record \"Nowhere\", which does not exist"},
    {"record_does_not_parse",
     [](const auto& c) { c.write_text("Broken.json", "{\n  \"type\": \"Item\",\n  oops\n}\n"); }, "Broken.json", 3,
     "record does not parse"},
};

class BrokenContent : public testing::TestWithParam<BrokenCopy> {};

TEST_P(BrokenContent, IsReportedWithItsFile) {
  const BrokenCopy& copy = GetParam();
  const ContentFixture content(copy.name);
  copy.breakage(content);

  const auto findings = ContentChecker(content.root()).run();

  // Must be an ASSERT: the lines below read findings[0], which does not exist when the checker
  // found nothing.
  ASSERT_EQ(findings.size(), 1u) << describe(findings);
  EXPECT_EQ(findings[0].file, copy.file);
  EXPECT_EQ(findings[0].line, copy.line);
  EXPECT_NE(findings[0].message.find(copy.message), std::string::npos) << findings[0].message;
}

// The generator replaces GoogleTest's numbered suffixes with the row's name, so one broken copy
// can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(ContentCheck, BrokenContent, testing::ValuesIn(kBrokenCopies),
                         [](const testing::TestParamInfo<BrokenCopy>& param) { return std::string(param.param.name); });

// The baseline for the table: if the untouched fixture had a finding of its own, the rows would
// count it as well.
TEST(ContentCheck, PassesOnTheSmallestValidContent) {
  const ContentFixture content("valid");
  const auto findings = ContentChecker(content.root()).run();
  EXPECT_TRUE(findings.empty()) << describe(findings);
}

TEST(ContentCheck, PassesOnTheShippedContent) {
  const auto findings = ContentChecker(KIBLO_CONTENT_DIR).run();
  EXPECT_TRUE(findings.empty()) << describe(findings);
}

}  // namespace
