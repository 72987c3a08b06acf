/*
 * Tests the two halves of WindowMemory: saving the window's size and full-screen state and loading
 * them back, and choosing the starting state from the command line and what was remembered. The
 * file test works in a temporary folder, while the choice is made from options of the real parser
 * and needs no file. A last test covers the desktop switches and their mention in the usage text.
 */
#include "app/window_memory.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>
#include <string>

#include "app/command_line.hpp"

namespace {

namespace fs = std::filesystem;
using kiblo::WindowMemory;

class WindowMemoryFile : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  // Must stay declared before the file below it: members are initialised in order of declaration,
  // and the file's path is built from this one.
  fs::path dir = fs::temp_directory_path() / ("kiblo-window-" + std::to_string(::getpid()));
  fs::path file = dir / WindowMemory::kFileName;
};

TEST_F(WindowMemoryFile, SavedStateComesBackAndBadFilesAreIgnored) {
  std::string problem;
  EXPECT_FALSE(WindowMemory::Load(file, &problem));
  EXPECT_TRUE(problem.empty()) << "a first start is no problem";

  ASSERT_TRUE(WindowMemory::Save(file, {900, 600, true}, &problem)) << problem;
  auto state = WindowMemory::Load(file, &problem);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->width, 900);
  EXPECT_EQ(state->height, 600);
  EXPECT_TRUE(state->fullscreen);
  EXPECT_FALSE(fs::exists(dir / "window.json.part"));

  // In order: cut short, not an object, a width of 8, no "fullscreen", and a width given as a
  // string.
  for (const char* bad : {"{\"width\": 900", "[]", R"({"width": 8, "height": 600, "fullscreen": false})",
                          R"({"width": 900, "height": 600})", R"({"width": "900", "height": 600, "fullscreen": false})"}) {
    SCOPED_TRACE(bad);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
    // Cleared so that the message of the file before cannot satisfy the check below.
    problem.clear();
    EXPECT_FALSE(WindowMemory::Load(file, &problem));
    EXPECT_NE(problem.find("is damaged"), std::string::npos) << problem;
  }
}

TEST(WindowMemory, TheCommandLineWinsAndKioskIsFullScreen) {
  // Full screen is remembered as true so that "--window 800x500" can show that it drops this along
  // with the remembered size.
  const WindowMemory::State remembered{900, 600, true};
  struct Case {
    const char* args;
    bool hasMemory;
    int width, height;
    bool fullscreen;
  };
  const Case cases[] = {
      {"", false, 1280, 720, false},
      {"", true, 900, 600, true},
      {"--window 800x500", true, 800, 500, false},
      {"--window 800x500 --fullscreen", true, 800, 500, true},
      {"--fullscreen", false, 1280, 720, true},
      {"--kiosk", false, 1280, 720, true},
      {"--kiosk --window 640x480", true, 640, 480, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::vector<std::string> args;
    std::string word;
    // Splits at white space, so the empty string gives no arguments at all.
    for (std::istringstream in(c.args); in >> word;) args.push_back(word);
    auto parsed = kiblo::CommandLine::Parse(args);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    WindowMemory::State s =
        WindowMemory::Choose(parsed.options, c.hasMemory ? std::optional(remembered) : std::nullopt);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.fullscreen, c.fullscreen);
  }
}

TEST(WindowMemory, DesktopSwitchesOnTheCommandLine) {
  auto parsed = kiblo::CommandLine::Parse({"--kiosk", "--mute-music", "--mute-effects"});
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  EXPECT_TRUE(parsed.options.kiosk);
  EXPECT_TRUE(parsed.options.muteMusic);
  EXPECT_TRUE(parsed.options.muteEffects);
  // Kiosk mode asks for full screen without counting as a window size.
  EXPECT_FALSE(parsed.options.windowGiven);
  std::string usage = kiblo::CommandLine::Usage();
  for (const char* flag : {"--kiosk", "--mute-music", "--mute-effects", "Ctrl+Alt+Q", "settings.json"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

}  // namespace
