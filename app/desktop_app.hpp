#pragma once
#include <chrono>
#include <filesystem>
#include <string>

#include "app/launch_options.hpp"

namespace kiblo {

// The desktop run: opens the window (or, headless, a surface in memory), sets the real
// backends on the app, loads the game's first scene and runs frames until the window
// closes, the frame count or the script ends, or the game quits. Windowed frames follow the
// target frame rate on the real clock; headless and scripted runs step a manual clock by
// 1/60 s a frame (unpaced when they have an end).
class DesktopApp {
 public:
  // `started`: when the process began, for the start-up times in the log.
  DesktopApp(LaunchOptions options, std::filesystem::path executable,
             std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());
  // Exit codes of a run (the command line's own mistakes are CommandLine::kUsageExitCode, 2).
  static constexpr int kBadInputExitCode = 2;      // no usable content folder; a script that cannot be run
  static constexpr int kScreenshotExitCode = 4;    // a screenshot could not be written (the run goes on)
  // 0, kBadInputExitCode, ScriptRunner::kMissingObjectExitCode (3) when a script taps a path
  // that matches nothing, kScreenshotExitCode, or 1 when nothing can be drawn.
  int Run();

  // Why `content` cannot be played from (empty when it can): missing, not a folder, or
  // without the game's records. `searched`: it came from FindContent, not the command line.
  static std::string ContentProblem(const std::filesystem::path& content, bool searched);

  // The content folder: the first "content" folder with a FORMAT.md from the executable's
  // folder upwards (an in-tree build), else the installed one; empty when there is none.
  static std::filesystem::path FindContent(const std::filesystem::path& executable);

 private:
  LaunchOptions options_;
  std::filesystem::path executable_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace kiblo
