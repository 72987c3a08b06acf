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

namespace {

namespace fs = std::filesystem;

// Runs kiblo-eggs with no display and a fresh data folder; returns its exit code.
class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kiblo-exe-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& args) {
    std::string cmd = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" KIBLO_EXE "' --data-dir '" +
                      (dir / "data").string() + "' --content-dir '" KIBLO_CONTENT "' " + args + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() {
    std::ifstream in(dir / "err.txt");
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return bytes.empty() ? nullptr : engine::DecodeImage(bytes);
  }

  fs::path dir;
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
  ASSERT_EQ(Run("--headless --script '" KIBLO_SCRIPTS "/play_through.txt'"), 0) << Err();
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

}  // namespace
