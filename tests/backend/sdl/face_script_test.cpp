#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/image_codec.hpp"

namespace {

namespace fs = std::filesystem;

// The committed face script, as a reviewer runs it: kiblo-eggs headless with the synthetic
// camera, in a fresh folder with no display.
class FaceScript : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kiblo-face-" + std::to_string(::getpid()));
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
  // How many different colours a rectangle of the picture holds (a live picture has many).
  static size_t Colours(const engine::Texture& t, int x0, int y0, int x1, int y1) {
    std::set<uint32_t> seen;
    const auto& p = t.pixels();
    for (int y = y0; y < y1; y += 2)
      for (int x = x0; x < x1; x += 2) {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4;
        seen.insert(static_cast<uint32_t>(p[i] << 16 | p[i + 1] << 8 | p[i + 2]));
      }
    return seen.size();
  }

  fs::path dir;
};

TEST_F(FaceScript, RecordsThePanelWithTheLiveFeedAndKibloWearingThePhoto) {
  ASSERT_EQ(Run("--headless --camera synthetic --script '" KIBLO_SCRIPTS "/face.txt'"), 0) << Err();
  EXPECT_EQ(Err().find("No Camera detected"), std::string::npos) << Err();
  auto panel = Shot("face-1-capture-panel.png");
  auto worn = Shot("face-2-kiblo-wears-the-photo.png");
  auto jump = Shot("face-3-kiblo-mid-jump.png");
  ASSERT_TRUE(panel && worn && jump);
  ASSERT_EQ(panel->width(), 1280);
  // The live view, left of the shutter, shows the synthetic picture's bands and face.
  EXPECT_GT(Colours(*panel, 300, 300, 800, 520), 6u);
  // Kiblo's face, left of the egg, is the photo: more than his own few flat colours.
  EXPECT_GT(Colours(*worn, 210, 470, 285, 540), 6u);
  EXPECT_NE(worn->pixels(), jump->pixels());
  // Nothing of the photo was written beside the screenshots.
  for (const auto& entry : fs::recursive_directory_iterator(dir / "data"))
    EXPECT_NE(entry.path().extension(), ".png") << entry.path();
}

}  // namespace
