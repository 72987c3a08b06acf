/*
 * Runs the real executable as a child process and judges it by its exit code, its error output and
 * the files it leaves in its data folder. Each test starts with an empty folder, but the runs
 * within one test share it, which is how settings and the window's size carry over from one run to
 * the next.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// kiblo-eggs with a window (SDL's offscreen driver), a fresh data folder, a few frames.
class DesktopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The arguments come after the fixed ones. Each run overwrites both output files, so Err() tells
  // about the latest run only.
  int Run(const std::string& args) {
    std::string cmd = "cd '" + dir.string() + "' && env SDL_VIDEODRIVER=offscreen '" KIBLO_EXE "' --data-dir '" +
                      (dir / "data").string() + "' --content-dir '" KIBLO_CONTENT "' --frames 20 " + args +
                      " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    // A child ended by a signal has no exit code and gives -1, which fails the comparisons with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that can't be opened reads as an empty string.
  std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Err() { return Read(dir / "err.txt"); }

  // The process id keeps test processes running side by side out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("kiblo-desktop-" + std::to_string(::getpid()));
};

TEST_F(DesktopRun, TheWindowOpensAsItWasLeftAndKioskRunsLeaveThatAlone) {
  ASSERT_EQ(Run("--window 900x600"), 0) << Err();
  std::string remembered = Read(dir / "data" / "window.json");
  EXPECT_NE(remembered.find("\"width\": 900"), std::string::npos) << remembered;
  EXPECT_NE(remembered.find("\"fullscreen\": false"), std::string::npos) << remembered;

  ASSERT_EQ(Run(""), 0) << Err();
  EXPECT_NE(Err().find("Window 900x600"), std::string::npos) << Err();
  EXPECT_EQ(Err().find("No window icon"), std::string::npos) << Err();

  // A kiosk run with another size must leave the remembered file the same to the byte.
  ASSERT_EQ(Run("--kiosk --window 640x480"), 0) << Err();
  EXPECT_EQ(Read(dir / "data" / "window.json"), remembered);
}

TEST_F(DesktopRun, MuteSwitchesFromTheSettingsFileAndTheCommandLineAddUp) {
  struct Case {
    const char* settings;
    const char* args;
    bool music, effects;
  };
  const Case cases[] = {
      {nullptr, "", false, false},
      {R"({"mute_music": true})", "", true, false},
      {R"({"mute_music": true})", "--mute-effects", true, true},
      {R"({"mute_music": false, "mute_effects": true})", "--mute-music", true, true},
      {nullptr, "--mute-effects", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings ? c.settings : "no file") + " " + c.args);
    // The cases share one folder, so the file of the case before has to go, or the "no file" cases
    // would read it.
    fs::remove(dir / "data" / "settings.json");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the game starts.
    if (c.settings) std::ofstream(dir / "data" / "settings.json") << c.settings;
    ASSERT_EQ(Run(std::string("--headless --frames 2 ") + c.args), 0) << Err();
    // Compared both ways: a message that should not be there fails the case too.
    EXPECT_EQ(Err().find("Muted: the music") != std::string::npos, c.music) << Err();
    EXPECT_EQ(Err().find("Muted: the sound effects") != std::string::npos, c.effects) << Err();
  }
}

TEST_F(DesktopRun, ADamagedSettingsFileIsLoggedAndTheGameStillStarts) {
  std::ofstream(dir / "data" / "settings.json") << "{\"mute_music\": tr";
  ASSERT_EQ(Run("--mute-effects"), 0) << Err();
  std::string log = Read(dir / "data" / "kiblo-eggs.log");
  EXPECT_NE(log.find("settings.json is damaged (not JSON); using the default settings"), std::string::npos) << log;
}

}  // namespace
