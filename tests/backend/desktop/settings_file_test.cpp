/*
 * Loads small JSON settings files from a temporary folder and checks the values that come back.
 * One table covers the two mute settings together with the log line a bad file causes, the other
 * the spoken names and the parental gate. Each case gets its own Log, so lines cannot be counted
 * for the wrong case.
 */
#include "app/settings_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

struct Case {
  const char* name;
  std::optional<std::string> text;  // none: no file
  bool music, effects;
  LogLevel level;     // of the one line expected
  const char* says;   // empty: no line at all
};

TEST(SettingsFile, MissingValidAndDamagedFiles) {
  // A missing file and an empty object are silent. A file that cannot be used as a whole logs an
  // Error and gives the defaults; a single bad member logs a Warning and costs only itself, so in
  // "wrong kind" the effects are still muted.
  const Case cases[] = {
      {"missing", std::nullopt, false, false, LogLevel::Info, ""},
      {"empty object", "{}", false, false, LogLevel::Info, ""},
      {"both on", R"({"mute_music": true, "mute_effects": true})", true, true, LogLevel::Info, ""},
      {"music only", "{\n  \"mute_music\": true\n}\n", true, false, LogLevel::Info, ""},
      {"not JSON", "{\"mute_music\": tru", false, false, LogLevel::Error, "is damaged (not JSON)"},
      {"empty file", "", false, false, LogLevel::Error, "is damaged (not JSON)"},
      {"an array", "[true]", false, false, LogLevel::Error, "is damaged (not a JSON object)"},
      {"wrong kind", R"({"mute_music": "yes", "mute_effects": true})", false, true, LogLevel::Warning,
       "\"mute_music\" must be true or false"},
      {"misspelt", R"({"mute_musik": true})", false, false, LogLevel::Warning, "unknown setting \"mute_musik\""},
  };
  struct ParentCase {
    const char* name;
    const char* text;
    bool spokenNames, parentalGate;
  };
  // These two are on by default, unlike the mutes, so the 0 in the last case must leave the gate
  // on and not be read as false.
  const ParentCase parentCases[] = {
      {"on by default", "{}", true, true},
      {"names off", R"({"spoken_names": false})", false, true},
      {"gate off", R"({"parental_gate": false, "mute_music": true})", true, false},
      {"wrong kind keeps the default", R"({"parental_gate": 0})", true, true},
  };
  fs::path dir = fs::temp_directory_path() / ("kiblo-settings-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir / kiblo::SettingsFile::kFileName;
    // The cases share one path; without this, "missing" could find a file left by an earlier run.
    fs::remove(file);
    // Tests whether there is a text, not whether it is empty: "empty file" still creates a file of
    // no bytes.
    if (c.text) std::ofstream(file, std::ios::binary) << *c.text;
    engine::Log log;
    auto capture = std::make_shared<engine::CaptureLogSink>();
    log.AddSink(capture);
    kiblo::SettingsFile::Settings s = kiblo::SettingsFile::Load(file, log);
    EXPECT_EQ(s.muteMusic, c.music);
    EXPECT_EQ(s.muteEffects, c.effects);
    if (*c.says) {
      // Ends the test if no line came, because the message of the next check reads the first one.
      ASSERT_EQ(capture->lines().size(), 1u);
      EXPECT_EQ(capture->Count(c.says, c.level), 1u) << capture->lines()[0].text;
      EXPECT_EQ(capture->Count(file.string()), 1u) << "names the file";
    } else {
      EXPECT_TRUE(capture->lines().empty());
    }
  }
  for (const ParentCase& c : parentCases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir / kiblo::SettingsFile::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    engine::Log log;
    kiblo::SettingsFile::Settings s = kiblo::SettingsFile::Load(file, log);
    EXPECT_EQ(s.spokenNames, c.spokenNames);
    EXPECT_EQ(s.parentalGate, c.parentalGate);
  }
  fs::remove_all(dir);
}

}  // namespace
