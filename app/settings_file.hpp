#pragma once
#include <filesystem>
#include <string>

namespace engine {
class Log;
}

namespace kiblo {

// The player's settings, kept by a parent in "settings.json" in the data folder: a JSON
// object of switches, read once at start, never written by the game.
//
//   { "mute_music": true, "mute_effects": false, "spoken_names": true, "parental_gate": true }
//
// A missing file means every default. A file that is not a JSON object is logged and
// ignored as a whole; a value of the wrong kind is logged and keeps its default; an unknown
// key is logged (a misspelt switch should not go unnoticed) and skipped. A new switch is a
// new member and one line in the table in settings_file.cpp.
class SettingsFile {
 public:
  static constexpr const char* kFileName = "settings.json";

  struct Settings {
    bool muteMusic = false;    // "mute_music": no background music
    bool muteEffects = false;  // "mute_effects": no other sound (effects and cheers)
    bool spokenNames = true;   // "spoken_names": a revealed item's name is said
    bool parentalGate = true;  // "parental_gate": the grown-ups' question before a store page
  };

  static Settings Load(const std::filesystem::path& file, engine::Log& log);
};

}  // namespace kiblo
