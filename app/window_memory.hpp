#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "app/launch_options.hpp"

namespace kiblo {

// The window's last size (in points, as a window) and whether it was full screen, kept in
// "window.json" in the data folder so the next start opens it the same way.
class WindowMemory {
 public:
  static constexpr const char* kFileName = "window.json";

  struct State {
    int width = 1280, height = 720;
    bool fullscreen = false;
  };

  // None when the file is missing, or (with the reason in `problem`) damaged or out of range.
  static std::optional<State> Load(const std::filesystem::path& file, std::string* problem);
  // Written whole to a new file that then takes the old one's place; false with the reason.
  static bool Save(const std::filesystem::path& file, const State& state, std::string* problem);

  // The window to open: the command line's size and full-screen switch where given, the
  // remembered ones otherwise; kiosk mode is always full screen.
  static State Choose(const LaunchOptions& options, const std::optional<State>& remembered);
};

}  // namespace kiblo
