// Drawing only the changed areas must leave the same pixels as drawing every frame whole:
// a minute of the real game (intro video, intro pictures, theme list, the egg screen with
// taps, reveals and the fader, a second theme) drawn both ways in one process, compared
// after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/app_link.hpp"
#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/backend/video/ffmpeg_video_backend.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/image/texture.hpp"
#include "scenes/game_scenes.hpp"
#include "tests/src/ads/quiet_test_ads.hpp"

namespace {

constexpr int kW = 640, kH = 360;

struct Step {
  std::string tap;  // an object's path, tapped as soon as it takes the tap
  double then;      // seconds played after it
};

// A child's minute: the intro video and its fade, the pictures tapped away, the theme list,
// eggs opened (with a balloon or two) and their items collected, back, another theme, back.
const std::vector<Step> kPlay = {
    {"Canvas/IntroDialog/Intro 1", 0.5},
    {"Canvas/IntroDialog/Intro 2", 0.5},
    {"Canvas/IntroDialog/Intro 3", 1.0},
    {"Canvas/MainMenuPanel/PlayButton", 1.0},
    {"Canvas/SelectThemePanel/Views/All themes/Viewport/Content/Food", 1.5},
    {"Canvas/Egg", 0.4},
    {"Canvas/Balloons/Balloon 2", 0.4},
    {"Canvas/Egg", 0.5},
    {"Canvas/Egg", 0.5},
    {"Canvas/Egg", 2.2},
    {"Canvas/Item", 3.0},
    {"Canvas/Balloons/Balloon 1", 0.5},
    {"Canvas/Egg", 0.5},
    {"Canvas/Egg", 0.5},
    {"Canvas/Egg", 0.5},
    {"Canvas/Egg", 2.5},
    {"Canvas/Item", 2.5},
    {"Canvas/Balloons/Balloon 3", 1.0},
    {"Canvas/BackButton", 2.0},
    {"Canvas/SelectThemePanel/Views/All themes/Viewport/Content/Pop It", 2.0},
    {"Canvas/Egg", 0.4},
    {"Canvas/Egg", 0.4},
    {"Canvas/Egg", 0.4},
    {"Canvas/Egg", 2.3},
    {"Canvas/Item", 2.5},
    {"Canvas/Balloons/Balloon 4", 4.0},
    {"Canvas/Egg", 5.0},
    {"Canvas/BackButton", 2.0},
    {"Canvas/SelectThemePanel/BackButton", 3.0},
};
constexpr double kIntro = 6.5;   // the video and its fade, before the first tap
constexpr double kTapWait = 5;   // longest wait for an object to take its tap


struct Difference {
  long long pixels = 0;
  int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
};

Difference Compare(const engine::Texture& a, const engine::Texture& b) {
  Difference d;
  const auto& pa = a.pixels();
  const auto& pb = b.pixels();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
      if (pa[i] == pb[i] && pa[i + 1] == pb[i + 1] && pa[i + 2] == pb[i + 2]) continue;
      ++d.pixels;
      d.x0 = std::min(d.x0, x), d.y0 = std::min(d.y0, y), d.x1 = std::max(d.x1, x), d.y1 = std::max(d.y1, y);
    }
  return d;
}

}  // namespace

TEST(DamageDrawing, AMinuteOfPlayLooksTheSameAsDrawingEveryFrameWhole) {
  engine::TestApp t(engine::TestApp::Options{KIBLO_CONTENT, {}});
  Orvik::Common::AppLink::Scope link{t.app()};
  QuietTestAds();
  t.host().width = kW;
  t.host().height = kH;
  engine::SoftwareRenderer damage(kW, kH, t.app().log());
  engine::SoftwareRenderer whole(kW, kH, t.app().log());
  whole.SetDamageDrawing(false);
  t.app().SetVideo(std::make_shared<engine::FfmpegVideoBackend>());
  t.app().SetRenderer(&damage);
  GameScenes::Start(t.app());

  size_t taps = 0;
  std::string missed;
  long long frames = 0, changed = 0;
  // One frame, drawn both ways and compared.
  auto frame = [&] {
    long long before = damage.drawer().framesDrawn();
    t.Step();  // draws the damaged areas
    whole.Draw(t.world());
    ++frames;
    if (damage.drawer().framesDrawn() == before) return true;
    ++changed;
    Difference d = Compare(*damage.Snapshot(), *whole.Snapshot());
    if (!d.pixels) return true;
    auto dir = std::filesystem::temp_directory_path() / "kiblo-damage-drawing";
    damage.SavePng(dir / "damage.png");
    whole.SavePng(dir / "whole.png");
    ADD_FAILURE() << d.pixels << " pixels differ at frame " << frames << ", in x " << d.x0 << ".." << d.x1 << ", y "
                  << d.y0 << ".." << d.y1 << "; see " << dir;
    return false;
  };
  auto play = [&](double seconds) {
    for (double s = 0; s < seconds; s += 1.0 / 60)
      if (!frame()) return false;
    return true;
  };
  ASSERT_TRUE(play(kIntro));
  for (const Step& step : kPlay) {
    bool took = false;
    for (double s = 0; s < kTapWait && !took; s += 1.0 / 60) {
      took = t.Tap(step.tap);
      if (!took) {
        ASSERT_TRUE(frame());
      }
    }
    if (took)
      ++taps;
    else
      missed += " " + step.tap + ";";
    ASSERT_TRUE(play(step.then));
  }
  EXPECT_GE(frames, 55 * 60) << "about a minute";
  // An egg may open in fewer taps than the play gives it.
  EXPECT_GE(taps, kPlay.size() - 2) << "the play reached its screens; missed:" << missed;
  EXPECT_GT(changed, frames / 4) << "the minute moved";
  EXPECT_LT(damage.drawer().pixelsDrawn(), whole.drawer().pixelsDrawn() * 3 / 4) << "damage drawing draws less";
}
