/*
 * Lays the switches found in a JSON file over a set of defaults. Load returns the defaults
 * untouched when the file as a whole is of no use; otherwise it looks each key up in a table that
 * pairs key names with members and writes the value through the matching pair. Problems go to the
 * log, not to the caller.
 */
#include "app/settings_file.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/log.hpp"

namespace kiblo {

namespace {
struct Switch {
  const char* key;
  // A pointer to member, so one loop can set whichever switch a key names.
  bool SettingsFile::Settings::*member;
};
constexpr std::array kSwitches{
    Switch{"mute_music", &SettingsFile::Settings::muteMusic},
    Switch{"mute_effects", &SettingsFile::Settings::muteEffects},
    Switch{"spoken_names", &SettingsFile::Settings::spokenNames},
    Switch{"parental_gate", &SettingsFile::Settings::parentalGate},
};
}  // namespace

SettingsFile::Settings SettingsFile::Load(const std::filesystem::path& file, engine::Log& log) {
  Settings settings;
  std::error_code ec;
  // With an error code passed in, this does not throw; a failed check counts as a missing file.
  if (!std::filesystem::exists(file, ec)) return settings;
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  if (!in && !in.eof()) {
    log.Error("Cannot read the settings file " + file.string() + "; using the default settings");
    return settings;
  }
  // The last argument turns exceptions off, so bad text gives a discarded value to test for.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log.Error("The settings file " + file.string() + " is damaged (" +
              (doc.is_discarded() ? std::string("not JSON") : std::string("not a JSON object")) +
              "); using the default settings");
    return settings;
  }
  for (const auto& [key, value] : doc.items()) {
    const Switch* known = nullptr;
    for (const Switch& s : kSwitches)
      if (key == s.key) known = &s;
    if (!known) {
      log.Warning("Settings file " + file.string() + ": unknown setting \"" + key + "\" ignored");
    } else if (!value.is_boolean()) {
      log.Warning("Settings file " + file.string() + ": \"" + key + "\" must be true or false; left at its default");
    } else {
      settings.*(known->member) = value.get<bool>();
    }
  }
  return settings;
}

}  // namespace kiblo
