/*
 * Reads the report once and gives it out twice: the text goes to standard output first, then the
 * HTML page to a file, so a page that cannot be written still leaves the reader the text. Folders
 * left empty in the launch options are filled in before the read.
 */
#include "app/privacy_report_command.hpp"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <system_error>

#include "app/desktop_app.hpp"
#include "app/privacy_report.hpp"
#include "app/privacy_report_page.hpp"
#include "engine/backend/host/linux_host.hpp"
#include "engine/store/atomic_file.hpp"

namespace kiblo {

int PrivacyReportCommand::Run(const LaunchOptions& options, const std::filesystem::path& executable) {
  PrivacyReport::Sources sources;
  sources.dataDir = options.dataDir.empty() ? engine::LinuxHost::DefaultDataDir() : options.dataDir;
  sources.contentDir = options.contentDir.empty() ? DesktopApp::FindContent(executable) : options.contentDir;
  const PrivacyReport report = PrivacyReport::Read(sources);
  std::fputs(PrivacyReportPage::Text(report).c_str(), stdout);

  std::filesystem::path file = options.privacyReportFile.empty() ? DefaultFile : options.privacyReportFile;
  std::error_code ec;
  // Absolute only for the messages; the write takes the path as given. If this call fails, ec is
  // set and both messages show the given path.
  const std::filesystem::path shown = std::filesystem::absolute(file, ec);
  const std::string page = PrivacyReportPage::Html(report);
  const auto outcome = engine::AtomicFile::Write(
      file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(page.data()), page.size()));
  if (!outcome) {
    // Flushed first so that the report comes before the reason when both streams share one output.
    std::fflush(stdout);
    std::fprintf(stderr, "kiblo-eggs: cannot write the privacy page %s (%s %s)\n",
                 PrivacyReportPage::Printable((ec ? file : shown).string()).c_str(), outcome.step,
                 outcome.error.message().c_str());
    return kPageExitCode;
  }
  std::printf("\nThe page: %s\n", PrivacyReportPage::Printable((ec ? file : shown).string()).c_str());
  return 0;
}

}  // namespace kiblo
