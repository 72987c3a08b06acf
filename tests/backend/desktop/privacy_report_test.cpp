/*
 * Checks the privacy report from three sides: PrivacyReport::Read over a data folder that the
 * tests fill, rendered by PrivacyReportPage as terminal text and as HTML; the command-line option
 * that asks for it; and the built executable, run through a shell. The fixture empties a temporary
 * folder before and after a test but leaves the data folder inside it unmade, so that a test can
 * see whether reading creates it. The checks search for fragments of the rendered output, so a
 * change of wording in the report has to be matched here.
 */
#include "app/privacy_report.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/privacy_report_page.hpp"
#include "engine/backend/host/linux_host.hpp"

namespace {

namespace fs = std::filesystem;
using kiblo::PrivacyReport;
using kiblo::PrivacyReportPage;

// A file that cannot be opened gives an empty string, because the iterator of such a stream equals
// the end iterator at once.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct PrivacyReportTest : ::testing::Test {
  // The process id keeps test processes that run side by side out of each other's folders; tests
  // within one process share the path and rely on SetUp to empty it.
  fs::path dir = fs::temp_directory_path() / ("kiblo-privacy-" + std::to_string(::getpid()));
  fs::path data = dir / "data";

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The default path is one that does not exist, which keeps the id of the computer running the
  // tests out of the report. A test that wants a device id passes a file of its own.
  PrivacyReport ReadReport(fs::path machineId = "/nonexistent/machine-id") {
    PrivacyReport::Sources sources;
    sources.dataDir = data;
    sources.contentDir = KIBLO_CONTENT;
    sources.machineIdFile = std::move(machineId);
    return PrivacyReport::Read(sources);
  }
  // Holds paths only, so comparing two listings shows files added or removed, not files whose
  // contents changed.
  static std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    // The recursive iterator throws on a folder that is not there; a missing one is listed as
    // empty instead.
    if (fs::exists(folder))
      for (const auto& e : fs::recursive_directory_iterator(folder)) names.push_back(e.path().string());
    return names;
  }
};

// A data folder that is not there, or is a file, is a clear line; reading makes nothing.
TEST_F(PrivacyReportTest, AMissingDataFolderIsSaidAndNotMade) {
  std::string text = PrivacyReportPage::Text(ReadReport());
  EXPECT_NE(text.find("does not exist: the game has not been played with it"), std::string::npos) << text;
  EXPECT_NE(text.find("There is no progress file yet."), std::string::npos) << text;
  EXPECT_NE(text.find("device_id"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(data));

  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the report reads it. The files in the tests below are written the same way.
  std::ofstream(data) << "x";
  text = PrivacyReportPage::Text(ReadReport());
  EXPECT_NE(text.find(data.string() + " is not a folder"), std::string::npos) << text;
}

// Damaged files each get their line; the rest of the report is still read.
TEST_F(PrivacyReportTest, DamagedFilesAreLinesOfTheReport) {
  fs::create_directories(data / "analytics");
  fs::create_directories(data / "files");
  // This one is cut off before its closing braces and so is not JSON at all, while the settings
  // file on the next line is valid JSON of the wrong kind.
  std::ofstream(data / "preferences.json") << "{\"ints\": {\"Food\": 1";
  std::ofstream(data / "settings.json") << "[1]";
  // Two good events stand around a broken line. Their times are 60 seconds apart, 14:26:40 and
  // 14:27:40 UTC, which the report shows without the seconds. The second has no parameters, so the
  // row for this name counts 2 events but lists only "count".
  std::ofstream(data / "analytics" / "events.jsonl")
      << "{\"time\": 1766500000, \"name\": \"open_egg_food\", \"parameters\": {\"count\": 1}}\n"
         "not json\n"
         "{\"time\": 1766500060, \"name\": \"open_egg_food\", \"parameters\": {}}\n";
  // 1234 bytes is just long enough to need the thousands separator checked below.
  std::ofstream(data / "files" / "icon.png") << std::string(1234, 'p');
  const PrivacyReport report = ReadReport();
  const std::string text = PrivacyReportPage::Text(report), page = PrivacyReportPage::Html(report);
  EXPECT_NE(text.find("The progress file is damaged"), std::string::npos) << text;
  EXPECT_NE(text.find("is damaged (not a JSON object); using the default settings"), std::string::npos) << text;
  EXPECT_NE(text.find("1 line of the file cannot be read as an event and is not counted"), std::string::npos) << text;
  EXPECT_NE(page.find("<tr><td>open_egg_food</td><td>2</td><td>count</td></tr>"), std::string::npos) << page;
  EXPECT_NE(page.find("<tr><td>icon.png</td><td>1,234 bytes</td></tr>"), std::string::npos) << page;
  EXPECT_NE(text.find("2 events, from 2025-12-23 14:26 UTC to 2025-12-23 14:27 UTC"), std::string::npos) << text;
}

// What the files hold is shown as text: no markup reaches the page, no control character the
// terminal; the push token and the device secret are named and never shown; nothing is written.
TEST_F(PrivacyReportTest, ValuesAreEscapedAndSecretsStayOut) {
  fs::create_directories(data / "messaging");
  // The key carries markup; the value carries a control character, an ampersand and both kinds of
  // quote. The file itself holds the escape as six plain characters, so the control character
  // appears only once the JSON has been parsed.
  std::ofstream(data / "preferences.json")
      << "{\"strings\": {\"<script>alert(1)</script>\": \"red \\u001b[31m & \\\"q\\\" 'x'\"}, \"ints\": {\"Food\": 1}}";
  const std::string token = "local:0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  std::ofstream(data / "messaging" / "token") << token;
  std::ofstream(data / "device-secret") << "feedfacefeedfacefeedfacefeedface\n";
  std::ofstream(data / "settings.json") << "{\"parental_gate\": false}";
  // Taken after the last file is written, so that the comparison below sees only what reading and
  // rendering do to the folder.
  const auto before = Listing(data);
  const PrivacyReport report = ReadReport();
  const std::string text = PrivacyReportPage::Text(report), page = PrivacyReportPage::Html(report);
  EXPECT_EQ(Listing(data), before);

  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos) << page;
  // The control character becomes four visible characters in both forms, but the entities belong
  // to the page alone: the text keeps its ampersand and quotes as they are.
  EXPECT_NE(page.find("red \\x1b[31m &amp; &quot;q&quot; &#39;x&#39;"), std::string::npos) << page;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("red \\x1b[31m & \"q\""), std::string::npos) << text;
  for (const std::string& shown : {text, page}) {
    EXPECT_EQ(shown.find(token), std::string::npos);
    // Only a part of the secret is searched for, so that a shortened form of it would be caught
    // too.
    EXPECT_EQ(shown.find("feedface"), std::string::npos);
    EXPECT_NE(shown.find("messaging/token"), std::string::npos);
  }
  EXPECT_NE(text.find("The parental gate is switched off in settings.json"), std::string::npos) << text;
  // Only the in-page links: nothing is loaded from elsewhere.
  for (const char* outside : {"src=", "http-equiv", "<link", "<script", "@import", "url("})
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

// The device id is the one the game's host makes (from the machine id, else the data
// folder's secret); without either, none is made up and none written.
TEST_F(PrivacyReportTest, TheDeviceIdIsTheHostsOwn) {
  fs::create_directories(data);
  std::ofstream(dir / "machine-id") << "0123456789abcdef0123456789abcdef\n";
  // The expected id comes from the host itself, given the same data folder and machine id file as
  // the report, so the two cannot drift apart unnoticed.
  engine::LinuxHost::Options options;
  options.dataDir = data;
  options.machineIdFile = dir / "machine-id";
  const std::string id = engine::LinuxHost(options).deviceInfo().uniqueIdentifier;
  // Stops here on an id of another length, since an empty one would turn the search below into a
  // search for an empty value.
  ASSERT_EQ(id.size(), 64u);
  std::string text = PrivacyReportPage::Text(ReadReport(dir / "machine-id"));
  EXPECT_NE(text.find("\"device_id\":\"" + id + "\""), std::string::npos) << text;

  // Now the machine id file is the missing default and this test has put no secret in the data
  // folder, so neither source can give an id.
  text = PrivacyReportPage::Text(ReadReport());
  EXPECT_NE(text.find("\"device_id\":\"(none yet)\""), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(data / "device-secret"));
}

TEST(PrivacyReportCommandLine, TheFileIsOptional) {
  struct Case {
    std::vector<std::string> args;
    std::string file, dataDir, error;
  };
  // In the third case the word after the option begins with dashes and must be read as the next
  // option, not as the file. In the last an equals sign with nothing behind it is an error,
  // although leaving the file out altogether is allowed.
  const Case cases[] = {
      {{"--privacy-report"}, "", "", ""},
      {{"--privacy-report", "page.html"}, "page.html", "", ""},
      {{"--privacy-report", "--data-dir", "d"}, "", "d", ""},
      {{"--data-dir", "d", "--privacy-report=p.html"}, "p.html", "d", ""},
      {{"--privacy-report="}, "", "", "bad value for --privacy-report"},
  };
  for (const auto& c : cases) {
    const auto parsed = kiblo::CommandLine::Parse(c.args);
    // Compares only as much of the message as the expected text is long, so the message may go on
    // after it.
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << c.args.back();
    if (!c.error.empty()) continue;
    EXPECT_TRUE(parsed.options.privacyReport);
    EXPECT_EQ(parsed.options.privacyReportFile, c.file);
    EXPECT_EQ(parsed.options.dataDir, c.dataDir);
  }
  EXPECT_NE(kiblo::CommandLine::Usage().find("--privacy-report [FILE.html]"), std::string::npos);
  EXPECT_NE(kiblo::CommandLine::Usage().find("5  the privacy page could not be written"), std::string::npos);
}

// The executable prints the report and says where the page went; a page that cannot be
// written is exit 5 with the reason, after the report.
TEST_F(PrivacyReportTest, TheExecutableWritesThePageOrSaysWhy) {
  // Runs the program inside the test's folder, so that a page with the default name lands there.
  // The file goes into the shell command unquoted: an empty string leaves the argument out, and a
  // name with spaces must bring its own quotes. A program that did not exit normally, for example
  // one ended by a signal, gives -1.
  auto run = [&](const std::string& file) {
    const std::string cmd = "cd '" + dir.string() + "' && env -u DISPLAY '" KIBLO_EXE "' --privacy-report " + file +
                            " --data-dir '" + data.string() + "' >out.txt 2>err.txt";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(""), 0) << Read(dir / "err.txt");
  EXPECT_NE(Read(dir / "out.txt").find("The page: " + (dir / "kiblo-eggs-privacy-report.html").string()),
            std::string::npos);
  EXPECT_NE(Read(dir / "kiblo-eggs-privacy-report.html").find("<h2>Progress kept on this computer</h2>"),
            std::string::npos);
  // The folder in this path does not exist, so the page cannot be written. The redirections empty
  // out.txt and err.txt at each run, so the report found below was printed by this failing run.
  EXPECT_EQ(run("'no such folder/page.html'"), 5);
  EXPECT_NE(Read(dir / "out.txt").find("== Progress kept on this computer =="), std::string::npos);
  EXPECT_NE(Read(dir / "err.txt").find("cannot write the privacy page"), std::string::npos) << Read(dir / "err.txt");
  EXPECT_FALSE(fs::exists(data)) << "no data folder is made";
}

}  // namespace
