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

namespace {

constexpr int kW = 640, kH = 360;

struct Step {
  double at;          // seconds of play
  std::string tap;    // an object's path
};

// A child's minute: what the play-through does, then more eggs, balloons and another theme.
const std::vector<Step> kPlay = {
    {6.5, "Canvas/IntroDialog/Intro 1"},
    {7.0, "Canvas/IntroDialog/Intro 2"},
    {7.5, "Canvas/IntroDialog/Intro 3"},
    {8.5, "Canvas/MainMenuPanel/PlayButton"},
    {9.5, "Canvas/SelectThemePanel/Views/All themes/Viewport/Content/Food"},
    {11.0, "Canvas/Egg"},
    {11.4, "Canvas/Balloons/Balloon 2"},
    {11.8, "Canvas/Egg"},
    {12.3, "Canvas/Egg"},
    {12.8, "Canvas/Egg"},
    {15.0, "Canvas/Item"},
    {18.0, "Canvas/Balloons/Balloon 1"},
    {18.5, "Canvas/Egg"},
    {19.0, "Canvas/Egg"},
    {19.5, "Canvas/Egg"},
    {20.0, "Canvas/Egg"},
    {22.5, "Canvas/Item"},
    {25.0, "Canvas/Balloons/Balloon 3"},
    {26.0, "Canvas/BackButton"},
    {28.0, "Canvas/SelectThemePanel/Views/All themes/Viewport/Content/Pop It"},
    {30.0, "Canvas/Egg"},
    {30.4, "Canvas/Egg"},
    {30.8, "Canvas/Egg"},
    {31.2, "Canvas/Egg"},
    {33.5, "Canvas/Item"},
    {36.0, "Canvas/Balloons/Balloon 4"},
    {40.0, "Canvas/Egg"},
    {45.0, "Canvas/BackButton"},
    {47.0, "Canvas/SelectThemePanel/BackButton"},
};
constexpr double kMinute = 60;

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
  t.host().width = kW;
  t.host().height = kH;
  engine::SoftwareRenderer damage(kW, kH, t.app().log());
  engine::SoftwareRenderer whole(kW, kH, t.app().log());
  whole.SetDamageDrawing(false);
  t.app().SetVideo(std::make_shared<engine::FfmpegVideoBackend>());
  t.app().SetRenderer(&damage);
  GameScenes::Start(t.app());

  size_t next = 0, taps = 0;
  long long frames = 0, changed = 0;
  for (double now = 0; now < kMinute; now += 1.0 / 60) {
    while (next < kPlay.size() && kPlay[next].at <= now) taps += t.Tap(kPlay[next++].tap);
    long long before = damage.drawer().framesDrawn();
    t.Step();  // draws the damaged areas
    whole.Draw(t.world());
    ++frames;
    if (damage.drawer().framesDrawn() == before) continue;
    ++changed;
    Difference d = Compare(*damage.Snapshot(), *whole.Snapshot());
    if (d.pixels) {
      auto dir = std::filesystem::temp_directory_path() / "kiblo-damage-drawing";
      damage.SavePng(dir / "damage.png");
      whole.SavePng(dir / "whole.png");
      FAIL() << d.pixels << " pixels differ at " << now << " s (frame " << frames << "), in x " << d.x0 << ".."
             << d.x1 << ", y " << d.y0 << ".." << d.y1 << "; see " << dir;
    }
  }
  EXPECT_EQ(next, kPlay.size());
  EXPECT_GE(taps, kPlay.size() - 2) << "the play reached its screens";
  EXPECT_GT(changed, frames / 4) << "the minute moved";
  EXPECT_LT(damage.drawer().pixelsDrawn(), whole.drawer().pixelsDrawn() * 3 / 4) << "damage drawing draws less";
}
