// The parents' script, played once against the local ad server into a fresh data folder,
// and the privacy report on what that play left behind, as a parent reads it: in the
// terminal, and as a page that headless Chromium draws.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/privacy_report.hpp"
#include "app/privacy_report_page.hpp"
#include "engine/store/image_codec.hpp"
#include "local_ad_server.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int Shell(const std::string& cmd) {
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::shared_ptr<engine::Texture> Shot(const fs::path& file) {
  const std::string bytes = Read(file);
  return bytes.empty() ? nullptr : engine::DecodeImage(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// The share of a shot's pixels within 6 of a colour.
double ShareOf(const engine::Texture& shot, int r, int g, int b) {
  const auto& p = shot.pixels();
  size_t hits = 0, all = 0;
  for (size_t i = 0; i + 3 < p.size(); i += 4 * 7, ++all)
    hits += std::abs(p[i] - r) <= 6 && std::abs(p[i + 1] - g) <= 6 && std::abs(p[i + 2] - b) <= 6;
  return all ? static_cast<double>(hits) / static_cast<double>(all) : 0;
}

class ParentsScript : public ::testing::Test {
 protected:
  static inline fs::path dir, data, output;
  static inline std::unique_ptr<LocalAdServer> server;
  static inline int playCode = -1;
  static inline std::string playErr, commands;

  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("kiblo-parents-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = dir / "data";
    output = fs::path(KIBLO_TEST_OUTPUT) / "for-parents";
    fs::create_directories(output);
    server = std::make_unique<LocalAdServer>(dir / "server");
    if (server->port() <= 0) return;
    const fs::path content = server->ContentFor(dir / "content");
    playCode = Shell("cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" KIBLO_EXE
                     "' --headless --network online --test-ads fill=no --data-dir '" + data.string() + "' --content-dir '" +
                     content.string() + "' --script '" KIBLO_SCRIPTS "/gate_and_names.txt' >play-out.txt 2>play-err.txt");
    playErr = Read(dir / "play-err.txt");
    httplib::Client client("127.0.0.1", server->port());
    if (auto answer = client.Get("/admin/requests")) commands = answer->body;
  }
  static void TearDownTestSuite() {
    server.reset();
    fs::remove_all(dir);
  }

  void SetUp() override {
    ASSERT_GT(server->port(), 0) << "the ad server did not start";
    ASSERT_EQ(playCode, 0) << playErr;
  }

  // Runs the privacy report on the played data folder; its standard output.
  static int Report(const std::string& args, std::string* out) {
    const int code = Shell("cd '" + dir.string() + "' && '" KIBLO_EXE "' --privacy-report " + args + " --data-dir '" +
                           data.string() + "' --content-dir '" + (dir / "content").string() +
                           "' >report-out.txt 2>report-err.txt");
    *out = Read(dir / "report-out.txt");
    return code;
  }
  static std::string LineWith(const std::string& text, const std::string& part) {
    const size_t at = text.find(part);
    if (at == std::string::npos) return {};
    const size_t start = text.rfind('\n', at) + 1, end = text.find('\n', at);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
};

// Each revealed item's name is said, by its own voice; the tap on the in-house interstitial's
// install button brings the grown-ups' question over the ad and opens nothing, while the tap
// is counted and reaches the ad server at once; closed, the gate leaves the ad as it was.
TEST_F(ParentsScript, NamesAreHeardAndTheGateStandsBeforeTheStore) {
  size_t spoken = 0;
  for (size_t at = playErr.find("Spoken name: "); at != std::string::npos; at = playErr.find("Spoken name: ", at + 1)) {
    ++spoken;
    EXPECT_NE(LineWith(playErr.substr(at), "Spoken name: ").find(".ogg)"), std::string::npos) << "its own voice";
  }
  EXPECT_EQ(spoken, 2u) << "one name for each of the two items\n" << playErr;
  EXPECT_NE(playErr.find("Parental gate: shown (What is"), std::string::npos) << playErr;
  EXPECT_EQ(playErr.find("Parental gate: passed"), std::string::npos) << playErr;
  EXPECT_EQ(playErr.find("Cannot open"), std::string::npos) << playErr;
  EXPECT_NE(commands.find("\"ad-click\""), std::string::npos) << commands;
  const std::string events = Read(data / "analytics" / "events.jsonl");
  EXPECT_NE(events.find("\"name\":\"inter_click\""), std::string::npos) << events;

  const char* names[] = {"names-1-revealed-item.png", "gate-1-in-house-ad.png", "gate-2-over-the-ad.png",
                         "gate-3-closed.png"};
  std::vector<std::shared_ptr<engine::Texture>> shots;
  for (const char* name : names) {
    shots.push_back(Shot(dir / name));
    ASSERT_TRUE(shots.back()) << name;
    ASSERT_EQ(shots.back()->width(), 1280);
    fs::copy_file(dir / name, output / name, fs::copy_options::overwrite_existing);
  }
  EXPECT_NE(shots[2]->pixels(), shots[1]->pixels()) << "the gate did not come";
  auto at = [](const engine::Texture& shot, int x, int y) {
    return &shot.pixels()[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4];
  };
  // The gate's card is a large pale surface in the middle, over the dimmed ad (the right end
  // of its green install button shows beside the card).
  const uint8_t* card = at(*shots[2], 640, 200);
  EXPECT_TRUE(card[0] > 200 && card[1] > 200 && card[2] > 180)
      << int(card[0]) << "," << int(card[1]) << "," << int(card[2]);
  const uint8_t* install = at(*shots[1], 1200, 440);
  const uint8_t* dimmed = at(*shots[2], 1200, 440);
  EXPECT_GT(install[1], 150) << "the ad's green install button";
  EXPECT_LT(dimmed[1], install[1] / 2) << "the veil over the ad";
  // Closed, the ad is as it was: its picture the same, pixel for pixel.
  for (int y = 170; y < 580; y += 5)
    for (int x = 60; x < 860; x += 5)
      ASSERT_EQ(std::memcmp(at(*shots[3], x, y), at(*shots[1], x, y), 3), 0) << x << "," << y;
  std::printf("The gate over the in-house ad: %s\n", (output / "gate-2-over-the-ad.png").c_str());
}

// The report lists every key and value of the progress, every downloaded file with its size
// and every recorded event with its count; the device id as the ad server received it; the
// push token never.
TEST_F(ParentsScript, PrivacyReportListsWhatThePlayStored) {
  std::string out;
  ASSERT_EQ(Report("page.html", &out), 0) << Read(dir / "report-err.txt");
  const std::string page = Read(dir / "page.html");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(out.find("The page: " + (dir / "page.html").string()), std::string::npos) << out;

  const json prefs = json::parse(Read(data / "preferences.json"));
  size_t keys = 0;
  for (const char* section : {"ints", "floats", "strings"}) {
    const json entries = prefs.value(section, json::object());
    for (const auto& [key, value] : entries.items()) {
      ++keys;
      const std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
      const std::string line = LineWith(out, "  " + key + " ");
      EXPECT_NE(line.find(shown), std::string::npos) << key << "\n" << out;
      EXPECT_NE(page.find("<td>" + kiblo::PrivacyReportPage::EscapeHtml(key) + "</td>"), std::string::npos) << key;
    }
  }
  EXPECT_GT(keys, 3u);

  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(data / "files")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string name = entry.path().lexically_relative(data / "files").generic_string();
    EXPECT_NE(LineWith(out, name).find(kiblo::PrivacyReport::Bytes(entry.file_size())), std::string::npos)
        << name << "\n" << out;
  }
  EXPECT_GT(files, 0u) << "the ads' pictures were downloaded";

  std::map<std::string, int> events;
  std::istringstream lines(Read(data / "analytics" / "events.jsonl"));
  for (std::string line; std::getline(lines, line);) ++events[json::parse(line)["name"].get<std::string>()];
  ASSERT_FALSE(events.empty());
  for (const auto& [name, count] : events)
    EXPECT_NE(page.find("<tr><td>" + name + "</td><td>" + std::to_string(count) + "</td>"), std::string::npos)
        << name << " " << count;

  // The device id and the destination, as the server saw them.
  const json requests = json::parse(commands)["requests"];
  ASSERT_FALSE(requests.empty()) << commands;
  const std::string device = requests[0]["device_id"].get<std::string>();
  EXPECT_EQ(device.size(), 64u);
  EXPECT_NE(LineWith(out, "  device_id ").find(device), std::string::npos) << out;
  EXPECT_NE(page.find("&quot;device_id&quot;:&quot;" + device + "&quot;"), std::string::npos);
  EXPECT_NE(out.find(server->origin() + "/api/v1/COMMAND/?access_token=KEY"), std::string::npos) << out;

  const std::string token = Read(data / "messaging" / "token");
  ASSERT_GT(token.size(), 10u);
  EXPECT_EQ(out.find(token.substr(0, token.find('\n'))), std::string::npos);
  EXPECT_EQ(page.find(token.substr(0, token.find('\n'))), std::string::npos);
  EXPECT_EQ(out.find("kiblo-eggs-dev-key"), std::string::npos) << "the access key stays out";
}

// Drawn by headless Chromium, the page shows its tables: their lilac header rows and
// striped bodies over the cream page. The screenshot stays in the test output folder.
TEST_F(ParentsScript, ChromiumDrawsThePagesTables) {
  std::string out;
  ASSERT_EQ(Report("'" + (output / "privacy-report.html").string() + "'", &out), 0);
  const fs::path shot = output / "privacy-report.png";
  fs::remove(shot);
  const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
  const int code = Shell("timeout 120 chromium --headless" + sandbox +
                         " --disable-gpu --disable-dev-shm-usage --hide-scrollbars --no-first-run --user-data-dir='" +
                         (dir / "chromium").string() + "' --window-size=1280,3600 --screenshot='" + shot.string() +
                         "' 'file://" + (output / "privacy-report.html").string() + "' >'" +
                         (dir / "chromium.txt").string() + "' 2>&1");
  ASSERT_EQ(code, 0) << Read(dir / "chromium.txt");
  auto picture = Shot(shot);
  ASSERT_TRUE(picture) << Read(dir / "chromium.txt");
  EXPECT_EQ(picture->width(), 1280);
  EXPECT_GT(ShareOf(*picture, 0xf0, 0xd9, 0xf7), 0.01) << "the tables' header rows";
  EXPECT_GT(ShareOf(*picture, 0xfa, 0xf5, 0xfc), 0.01) << "the tables' striped rows";
  EXPECT_GT(ShareOf(*picture, 0xff, 0xfd, 0xf6), 0.2) << "the page";
  std::printf("The privacy page drawn by Chromium: %s\n", shot.c_str());
}

}  // namespace
