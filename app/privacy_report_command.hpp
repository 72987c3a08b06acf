#pragma once
#include <filesystem>

#include "app/launch_options.hpp"

namespace kiblo {

// `kiblo-eggs --privacy-report [FILE.html]`: reads the privacy report for the data folder
// (--data-dir or the default) and the content folder (--content-dir or the one the game
// would find), prints it to standard output and writes it as one HTML page to FILE
// (DefaultFile in the current folder when none is given), then says where. No window, no
// sound, no network; nothing in the data folder is made or changed.
class PrivacyReportCommand {
 public:
  static constexpr const char* DefaultFile = "kiblo-eggs-privacy-report.html";
  static constexpr int kPageExitCode = 5;  // the page could not be written (the text was printed)

  // 0, or kPageExitCode with the reason on standard error.
  static int Run(const LaunchOptions& options, const std::filesystem::path& executable);
};

}  // namespace kiblo
