// The committed popups-and-album script, run by the executable as a reviewer runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

struct Rgb {
  int r, g, b;
};

class AlbumScript : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kiblo-album-" + std::to_string(::getpid()));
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
  // The pixel under a canvas point (1920 x 1080 units) of a 1280 x 720 shot.
  static Rgb At(const engine::Texture& shot, int canvasX, int canvasY) {
    const size_t x = static_cast<size_t>(canvasX * 2 / 3), y = static_cast<size_t>(canvasY * 2 / 3);
    const uint8_t* p = &shot.pixels()[(y * static_cast<size_t>(shot.width()) + x) * 4];
    return {p[0], p[1], p[2]};
  }

  fs::path dir;
};

// Every screen is written and differs from the one before; the locked page is the open
// page dimmed to about 100/255; the answer to the face offer (closed, not refused) is not kept.
TEST_F(AlbumScript, RecordsTheDialogsAndTheAlbumPages) {
  ASSERT_EQ(Run("--headless --network online --script '" KIBLO_SCRIPTS "/album_and_face.txt'"), 0) << Err();
  const char* screens[] = {"album-1-camera-dialog.png", "album-2-food-page.png", "album-3-locked-page.png",
                           "album-4-no-video-dialog.png"};
  std::vector<std::shared_ptr<engine::Texture>> shots;
  for (const char* name : screens) {
    shots.push_back(Shot(name));
    ASSERT_TRUE(shots.back()) << name;
    ASSERT_EQ(shots.back()->width(), 1280);
  }
  for (size_t i = 1; i < shots.size(); ++i)
    EXPECT_NE(shots[i]->pixels(), shots[i - 1]->pixels()) << screens[i] << " looks like " << screens[i - 1];

  // The page's left margin, beside the first column of cells.
  const Rgb open = At(*shots[1], 345, 600);
  const Rgb locked = At(*shots[2], 345, 600);
  EXPECT_GT(open.r, 230) << "a cream page";
  EXPECT_NEAR(locked.r, open.r * 100 / 255, 8) << "the same page dimmed";
  EXPECT_NEAR(locked.b, open.b * 100 / 255, 8);

  EXPECT_NE(Err().find("open_egg_food"), std::string::npos) << Err();
  std::ifstream prefs(dir / "data" / "preferences.json");
  std::string text{std::istreambuf_iterator<char>(prefs), {}};
  EXPECT_EQ(text.find("isHideCameraPopup"), std::string::npos) << text;
}

}  // namespace
