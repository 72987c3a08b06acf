/*
 * Draws images through the whole engine onto a 320 x 180 software renderer and checks that storing
 * less of a shaped copy changes no pixel. The first frame, drawn from whole copies, is the
 * reference; later frames use the kept, smaller copies and must equal it. The cache's byte count
 * then shows that a transparent margin, or the part off the screen, was really left out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/ui/camera.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using namespace ui_scene;

namespace {

// A sixth of the canvas's units each way: an image 500 units wide covers about 83 pixels, and 3840
// x 2592 units become 640 x 432 pixels.
constexpr int kW = 320, kH = 180;

// A 64 x 64 picture: a soft-edged disc with a wide transparent margin round it.
std::shared_ptr<engine::Sprite> Disc() {
  constexpr int kSide = 64;
  std::vector<uint8_t> px;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // The centre (30, 34) is off the middle, so a margin trimmed on the wrong side would show.
      // Alpha is 255 within radius 10 and 120 out to 14: at (42, 34), d2 is 144, which gives 120.
      const int dx = x - 30, dy = y - 34, d2 = dx * dx + dy * dy;
      const uint8_t a = d2 < 100 ? 255 : d2 < 196 ? 120 : 0;
      px.insert(px.end(), {static_cast<uint8_t>(4 * x), static_cast<uint8_t>(4 * y), 200, a});
    }
  return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(kSide, kSide, px));
}

TEST(TrimmedCopy, AKeptShapedCopyLeavesItsTransparentMarginOutAndDrawsTheSamePixels) {
  engine::TestApp t;
  engine::SoftwareRenderer renderer(kW, kH, t.app().log());
  t.host().width = kW;
  t.host().height = kH;
  t.app().SetRenderer(&renderer);
  t.world().CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {0.2f, 0.5f, 0.3f, 1};
  auto& canvas = MakeCanvas(t);
  struct Case {
    const char* what;
    float angle;
    bool mirrored;
    engine::Color color;
  };
  const Case cases[] = {
      {"scaled", 0, false, {1, 1, 1, 1}},
      {"turned", 17, false, {1, 1, 1, 1}},
      {"mirrored, tinted and faded", 0, true, {1, 0.5f, 0.8f, 0.6f}},
  };
  // Centres fall at 300, 960 and 1620. The turned image is about 624 units wide, so a step of 660
  // keeps the three from overlapping.
  float x = 300;
  for (const Case& c : cases) {
    auto& img = MakeImage(canvas, c.what, {x, 540}, {500, 500});
    img.sprite = Disc();
    img.color = c.color;
    img.object().transform().SetLocalEulerAngles({0, 0, c.angle});
    if (c.mirrored) img.object().transform().SetLocalScale({-1, 1, 1});
    x += 660;
  }
  renderer.drawer().Invalidate();
  t.Step();  // the copies on trial: whole
  const auto first = renderer.Snapshot()->pixels();
  for (int frame = 0; frame < 3; ++frame) {
    renderer.drawer().Invalidate();
    t.Step();  // kept from the second frame on: trimmed
  }
  EXPECT_EQ(renderer.Snapshot()->pixels(), first);
  // An empty cache would pass the byte limit below without showing that anything was trimmed.
  EXPECT_GT(renderer.drawer().painter().transforms().size(), 0u);
  // Whole, the three copies (83 pixels a side, the turned one 104) would take 98 kB.
  EXPECT_LT(renderer.drawer().painter().transforms().bytes(), 40u * 1024) << "the margins are left out";
  // The renderer is declared after the app and so is destroyed first; the app must let go of its
  // pointer before that.
  t.app().SetRenderer(nullptr);
}

TEST(TrimmedCopy, ALargeCopyPartlyOffTheScreenKeepsOnlyWhatShowsAndIsMadeAgainWhenMoved) {
  engine::TestApp t;
  engine::SoftwareRenderer renderer(kW, kH, t.app().log());
  t.host().width = kW;
  t.host().height = kH;
  t.app().SetRenderer(&renderer);
  t.world().CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
  auto& canvas = MakeCanvas(t);
  constexpr int kSide = 300;  // a gradient, drawn at twice the screen's width
  std::vector<uint8_t> px;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) px.insert(px.end(), {static_cast<uint8_t>(x * 255 / kSide), static_cast<uint8_t>(y * 255 / kSide), 90, 255});
  auto& img = MakeImage(canvas, "Background", {960, 540}, {3840, 2592});
  img.sprite = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(kSide, kSide, px));
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      renderer.drawer().Invalidate();
      t.Step();
    }
    return renderer.Snapshot()->pixels();
  };
  const auto whole = frames(1);  // drawn from the copy on trial, whole
  const size_t boxBytes = size_t{640} * 432 * 4;
  EXPECT_EQ(frames(3), whole);
  // 320 x 180 x 4 = 230,400 bytes, against 1,105,920 for the whole box.
  EXPECT_EQ(renderer.drawer().painter().transforms().bytes(), size_t{kW} * kH * 4) << "only the screen's part";
  EXPECT_LT(renderer.drawer().painter().transforms().bytes(), boxBytes);

  // The image overhangs the canvas by 960 units at each side and 756 above and below, so after
  // this shift it still covers the screen.
  img.object().rectTransform()->Place({0.5f, 0.5f}, {-300, 200}, {3840, 2592});  // another part shows
  const auto moved = frames(1);
  // Shows that the move changed the picture; otherwise a stale copy could pass the next check.
  EXPECT_NE(moved, whole);
  EXPECT_EQ(frames(3), moved) << "made again whole, then kept in its new part";
  t.app().SetRenderer(nullptr);
}

}  // namespace

