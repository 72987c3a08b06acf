#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/image_codec.hpp"
#include "executable_fixture.hpp"

namespace {

namespace fs = std::filesystem;

class Executable : public ExecutableFixture {
 protected:
  Executable() : ExecutableFixture("kiblo-exe-") {}
};

TEST_F(Executable, HeadlessScreenshotShowsTheDemoScene) {
  ASSERT_EQ(Run("--demo --headless --frames 120 --screenshot out.png@60"), 0) << Err();
  auto shot = Shot("out.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 1280);
  ASSERT_EQ(shot->height(), 720);
  auto px = [&](int x, int y) { return &shot->pixels()[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4]; };
  auto near = [](const uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8;
  };
  EXPECT_TRUE(near(px(100, 250), 143, 204, 245)) << "sky";
  EXPECT_TRUE(near(px(20, 700), 107, 189, 92)) << "ground";
  // The title's purple letters across the top, the pink egg in the middle.
  int purple = 0;
  for (int x = 200; x < 1080; ++x)
    for (int y = 40; y < 140; y += 4) purple += near(px(x, y), 107, 41, 140);
  EXPECT_GT(purple, 500) << "title";
  int pink = 0;
  for (int x = 540; x < 740; ++x)
    for (int y = 220; y < 520; y += 4) pink += px(x, y)[0] > 200 && px(x, y)[1] < 150 && px(x, y)[2] > 100;
  EXPECT_GT(pink, 2000) << "egg";
}

TEST_F(Executable, ExitCodes) {
  std::ofstream(dir / "bad path.txt") << "at 0.1 tap Demo/Egg\nat 0.2 tap Demo/No such thing\n";
  std::ofstream(dir / "game path.txt") << "at 0.5 tap Canvas/No such thing\n";
  std::ofstream(dir / "ends.txt") << "at 0.1 tap 960 560\nat 0.2 screenshot s.png\n";
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  std::vector<Case> cases = {
      {"--fly", 2, "unknown option '--fly'"},
      {"--demo --headless --script 'bad path.txt'", 3, "no object at the path 'Demo/No such thing'"},
      {"--headless --script 'game path.txt'", 3, "no object at the path 'Canvas/No such thing'"},
      {"--demo --headless --script ends.txt", 0, ""},
      {"--headless --script missing.txt", 2, "cannot read missing.txt"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << c.args << "\n" << Err();
    EXPECT_NE(Err().find(c.says), std::string::npos) << c.args << "\n" << Err();
  }
  EXPECT_TRUE(fs::file_size(dir / "s.png") > 0);
}

// The committed play-through script, as a reviewer runs it: every screenshot is written and
// shows a different screen, and the collected item is in the preferences afterwards.
TEST_F(Executable, PlayThroughScriptRecordsEveryScreen) {
  ASSERT_EQ(Run("--headless --network online --test-ads answer=never --script '" KIBLO_SCRIPTS "/play_through.txt'"), 0) << Err();
  const char* screens[] = {"1-intro-pictures.png", "2-main-menu.png",   "3-theme-list.png",
                           "4-cracked-egg.png",    "5-revealed-item.png", "7-back-to-theme-list.png"};
  std::vector<std::shared_ptr<engine::Texture>> shots;
  for (const char* name : screens) {
    shots.push_back(Shot(name));
    ASSERT_TRUE(shots.back()) << name;
  }
  for (size_t i = 1; i < shots.size(); ++i)
    EXPECT_NE(shots[i]->pixels(), shots[i - 1]->pixels()) << screens[i] << " looks like " << screens[i - 1];
  std::ifstream prefs(dir / "data" / "preferences.json");
  std::string text{std::istreambuf_iterator<char>(prefs), {}};
  EXPECT_NE(text.find("\"alreadyPlay\""), std::string::npos) << text;
  EXPECT_NE(Err().find("open_egg_food"), std::string::npos) << Err();
}

// The connection gate's script, offline: the dialog with its try-again button stands over the
// main menu, and the taps on the menu under it change nothing on the screen.
TEST_F(Executable, OfflineGateScriptShowsTheDialogOverTheMenu) {
  ASSERT_EQ(Run("--headless --network offline --script '" KIBLO_SCRIPTS "/offline_gate.txt'"), 0) << Err();
  auto shot = Shot("gate-0-over-the-menu.png");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 1280);
  auto px = [&](int x, int y) { return &shot->pixels()[(static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)) * 4]; };
  const uint8_t* paper = px(400, 250);  // the dialog's pale inside
  EXPECT_TRUE(paper[0] > 235 && paper[1] > 235 && paper[2] > 220)
      << int(paper[0]) << "," << int(paper[1]) << "," << int(paper[2]);
  const uint8_t* button = px(560, 590);  // the yellow try-again button below it
  EXPECT_TRUE(button[0] > 200 && button[1] > 140 && button[2] < 100)
      << int(button[0]) << "," << int(button[1]) << "," << int(button[2]);
  for (const char* later : {"gate-1-after-taps.png", "gate-2-after-try-again.png"}) {
    auto after = Shot(later);
    ASSERT_TRUE(after) << later;
    EXPECT_EQ(after->pixels(), shot->pixels()) << later << ": the taps reached the game";
  }
}

// What a newcomer gets wrong gets a line that names the thing, and an exit code that says so.
TEST_F(Executable, BadInputsAreNamedWithTheirExitCode) {
  std::ofstream(dir / "a file") << "x";
  std::ofstream(dir / "empty.txt") << "# nothing yet\n\n";
  std::ofstream(dir / "shoots.txt") << "at 0.1 screenshot a file/s.png\nat 0.2 screenshot ok.png\n";
  fs::create_directories(dir / "not content");
  struct Case {
    std::string args;
    int code;
    std::vector<std::string> says;
  };
  std::vector<Case> cases = {
      {"--headless --frames 3 --content-dir /nonexistent", 2, {"content folder /nonexistent", "not a folder"}},
      {"--headless --frames 3 --content-dir 'not content'", 2, {"not content", "no GameManager.json"}},
      {"--headless --script '" + dir.string() + "'", 2, {dir.string() + " is a folder"}},
      {"--headless --script empty.txt", 2, {"empty.txt has no actions"}},
      {"--headless --frames 3 --screenshot 'a file/f.png@2'", 4,
       {"Cannot write the screenshot a file/f.png", "1 screenshot could not be written: a file/f.png"}},
      {"--headless --script shoots.txt", 4, {"1 screenshot could not be written: a file/s.png"}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Run(c.args), c.code) << c.args << "\n" << Err();
    for (auto& part : c.says) EXPECT_NE(Err().find(part), std::string::npos) << c.args << ": " << part << "\n" << Err();
  }
  EXPECT_TRUE(fs::file_size(dir / "ok.png") > 0) << "the run goes on after a screenshot fails";

  // An executable far from any content folder says where it looked (unless this machine
  // has the game installed, whose content it then finds).
  if (fs::exists("/usr/local/share/kiblo-eggs/content") || fs::exists("/usr/share/kiblo-eggs/content")) return;
  fs::create_symlink(KIBLO_EXE, dir / "kiblo-eggs");
  EXPECT_EQ(RunAs((dir / "kiblo-eggs").string(), "--headless --frames 3 --data-dir data"), 2);
  EXPECT_NE(Err().find("No content folder found"), std::string::npos) << Err();
  EXPECT_NE(Err().find("/usr/share/kiblo-eggs/content"), std::string::npos) << Err();
}

// A data folder that cannot be written is said once, with what it means for the run; the
// game plays on with its progress in memory.
TEST_F(Executable, UnwritableDataFolderIsSaidOnce) {
  std::ofstream(dir / "a file") << "x";
  ASSERT_EQ(Run("--headless --data-dir 'a file' --test-ads answer=never --script '" KIBLO_SCRIPTS "/play_through.txt'"), 0) << Err();
  std::string err = Err();
  EXPECT_EQ(CountOf(err, "cannot be written"), 1u) << err;
  EXPECT_EQ(CountOf(err, "Preferences:"), 0u) << err;
  EXPECT_NE(err.find("progress is kept in memory for this run only"), std::string::npos) << err;
  EXPECT_NE(err.find("no log file"), std::string::npos) << err;
  EXPECT_NE(err.find("open_egg_food"), std::string::npos) << "the game played on\n" << err;
}

// Lines of the first moment of a run (the progress file read while the app is made) reach
// the log file as well as the console.
TEST_F(Executable, DamagedProgressIsReportedInTheLogFile) {
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "preferences.json") << "{\"ints\": {\"Food\": 1";
  ASSERT_EQ(Run("--headless --frames 3"), 0) << Err();
  std::string log = Read(dir / "data" / "kiblo-eggs.log");
  EXPECT_NE(log.find("preferences.json is corrupt; starting empty"), std::string::npos) << log;
  EXPECT_NE(log.find("the damaged file is kept as"), std::string::npos) << log;
  EXPECT_NE(Err().find("is corrupt"), std::string::npos) << Err();
}

// A headless run with no end of its own stops on SIGTERM the normal way: the app quits and
// saves (the default unlocks reach the progress file), exit 0.
TEST_F(Executable, HeadlessRunStopsCleanlyOnSigterm) {
  const std::string cmd = "cd '" + dir.string() + "' && (env -u DISPLAY -u WAYLAND_DISPLAY timeout -s KILL 120 '" KIBLO_EXE
                          "' --headless --network online --data-dir data --content-dir '" KIBLO_CONTENT
                          "' >out.txt 2>err.txt & pid=$!; "
                          // Up once start-up has answered; then asked to stop.
                          "for i in $(seq 600); do grep -q \"Init Firebase\" data/kiblo-eggs.log 2>/dev/null && break; sleep 0.1; done; "
                          "kill -TERM $pid; wait $pid)";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << Err();
  ASSERT_EQ(WEXITSTATUS(status), 0) << Err();
  EXPECT_NE(Read(dir / "data" / "preferences.json").find("Food"), std::string::npos);
}

// A window with the real sound drivers, past the intro (the music starts with the menu):
// stderr holds the game's own lines only, whether or not a sound card is there (without
// one, the sound library's own noise is kept out).
TEST_F(Executable, StderrHoldsOnlyTheGamesLines) {
  ASSERT_EQ(RunAs(KIBLO_EXE,
                  "--data-dir data --content-dir '" KIBLO_CONTENT "' --frames 400",
                  "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen"),
            0)
      << Err();
  EXPECT_EQ(Err().find("ALSA lib"), std::string::npos) << Err();
}

}  // namespace
