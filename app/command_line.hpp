#pragma once
#include <string>
#include <vector>

#include "app/launch_options.hpp"

namespace kiblo {

// The executable's command line: --window WxH, --fullscreen, --content-dir DIR, --headless,
// --frames N, --screenshot PATH@FRAME (repeatable), --script FILE, --camera synthetic|v4l2,
// --data-dir DIR, --network auto|online|offline, --kiosk, --mute-music, --mute-effects, --demo,
// --privacy-report [FILE], --help, --version. A value follows its flag or is joined by '='
// (the privacy report's file only when the next word is not an option).
class CommandLine {
 public:
  struct Result {
    LaunchOptions options;
    std::string error;  // empty when the line was understood
  };
  static constexpr int kUsageExitCode = 2;

  static Result Parse(const std::vector<std::string>& args);
  static std::string Usage();
};

}  // namespace kiblo
