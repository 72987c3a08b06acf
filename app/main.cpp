#include <SDL.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/desktop_app.hpp"
#include "app/privacy_report_command.hpp"

int main(int argc, char** argv) {
  // Decoded pictures, video frames and their upload buffers are megabytes each. Left to
  // itself glibc raises its mmap threshold after the first such block is freed and serves
  // the next ones from the heap, which keeps the freed space (a hundred MB after the intro).
  // A fixed threshold gives every large block back to the system when it is freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  auto started = std::chrono::steady_clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
  kiblo::CommandLine::Result parsed = kiblo::CommandLine::Parse(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kiblo-eggs: %s\nTry 'kiblo-eggs --help'.\n", parsed.error.c_str());
    return kiblo::CommandLine::kUsageExitCode;
  }
  if (parsed.options.help) {
    std::fputs(kiblo::CommandLine::Usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("kiblo-eggs %s\n", KIBLO_VERSION);
    return 0;
  }
  if (parsed.options.privacyReport) return kiblo::PrivacyReportCommand::Run(parsed.options, argv[0]);
  int code = 1;
  try {
    code = kiblo::DesktopApp(parsed.options, argv[0], started).Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kiblo-eggs: %s\n", e.what());
  }
  SDL_Quit();
  return code;
}
