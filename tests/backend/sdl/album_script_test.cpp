// The committed popups, face and album script, run by the executable as a reviewer runs it.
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
#include "executable_fixture.hpp"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

class AlbumScript : public ExecutableFixture {
 protected:
  AlbumScript() : ExecutableFixture("kiblo-album-") {}

  // The pixel under a canvas point (1920 x 1080 units) of a 1280 x 720 shot.
  static Rgb At(const engine::Texture& shot, int canvasX, int canvasY) {
    const size_t x = static_cast<size_t>(canvasX * 2 / 3), y = static_cast<size_t>(canvasY * 2 / 3);
    const uint8_t* p = &shot.pixels()[(y * static_cast<size_t>(shot.width()) + x) * 4];
    return {p[0], p[1], p[2]};
  }

  // The share of a rectangle (canvas units) in the synthetic camera's teal and green: the
  // game's own pictures there (Kiblo, the panel's card) have none of it.
  static double CameraShare(const engine::Texture& shot, int x0, int y0, int x1, int y1) {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; y += 3)
      for (int x = x0; x < x1; x += 3) {
        const Rgb p = At(shot, x, y);
        hits += p.g > p.r + 50;
        ++all;
      }
    return all ? static_cast<double>(hits) / all : 0;
  }
};

// Every screen is written and differs from the one before; the face capture panel shows the
// synthetic camera's picture and Kiblo then wears it, idle and mid-jump; the locked page is
// the open page dimmed to about 100/255; accepting the face offer is kept.
TEST_F(AlbumScript, RecordsTheDialogsTheFaceAndTheAlbumPages) {
  ASSERT_EQ(Run("--headless --network online --test-ads answer=never --camera synthetic --script '" KIBLO_SCRIPTS "/album_and_face.txt'"), 0) << Err();
  const char* screens[] = {"1-camera-dialog.png",    "2-face-capture-panel.png", "3-kiblo-wears-the-photo.png",
                           "4-kiblo-mid-jump.png",   "5-album-food-page.png",    "6-album-locked-page.png",
                           "7-no-video-dialog.png"};
  std::vector<std::shared_ptr<engine::Texture>> shots;
  for (const char* name : screens) {
    shots.push_back(Shot(name));
    ASSERT_TRUE(shots.back()) << name;
    ASSERT_EQ(shots.back()->width(), 1280);
  }
  for (size_t i = 1; i < shots.size(); ++i)
    EXPECT_NE(shots[i]->pixels(), shots[i - 1]->pixels()) << screens[i] << " looks like " << screens[i - 1];

  // The live view left of the shutter; Kiblo's face left of the egg, idle and higher mid-jump.
  EXPECT_EQ(Err().find("No Camera detected"), std::string::npos) << Err();
  EXPECT_GT(CameraShare(*shots[1], 450, 450, 1200, 780), 0.1) << "the camera's picture";
  EXPECT_EQ(CameraShare(*shots[0], 315, 705, 430, 810), 0) << "Kiblo's own face";
  EXPECT_GT(CameraShare(*shots[2], 315, 705, 430, 810), 0.1) << "the photo on Kiblo";
  EXPECT_GT(CameraShare(*shots[3], 315, 590, 430, 690), 0.1) << "the photo up in the jump";

  // The page's left margin, beside the first column of cells.
  const Rgb open = At(*shots[4], 345, 600);
  const Rgb locked = At(*shots[5], 345, 600);
  EXPECT_GT(open.r, 230) << "a cream page";
  EXPECT_NEAR(locked.r, open.r * 100 / 255, 8) << "the same page dimmed";
  EXPECT_NEAR(locked.b, open.b * 100 / 255, 8);

  EXPECT_NE(Err().find("Accept\nRefuse"), std::string::npos) << Err();
  EXPECT_NE(Err().find("open_egg_food"), std::string::npos) << Err();
  std::ifstream prefs(dir / "data" / "preferences.json");
  std::string text{std::istreambuf_iterator<char>(prefs), {}};
  EXPECT_NE(text.find("isHideCameraPopup"), std::string::npos) << text;
  // The photo stays in memory: no picture in the data folder.
  for (const auto& entry : fs::recursive_directory_iterator(dir / "data"))
    for (const char* picture : {".png", ".jpg", ".jpeg", ".bmp", ".ppm", ".raw"})
      EXPECT_NE(entry.path().extension(), picture) << entry.path();
}

}  // namespace
