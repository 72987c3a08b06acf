/*
 * Draws small canvas scenes with a real SoftwareRenderer and judges them by the pixels read back.
 * The Frame fixture ties a TestApp to a renderer of the same size; a test places objects, steps
 * the app to draw a frame, then samples canvas points with At. Later tests also read the drawer's
 * frame count, the copies it holds and how often a texture's loader ran, to pin when work is
 * repeated and when it is spared.
 */
#include "engine/backend/sdl/software_renderer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/ui/camera.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using engine::Color;
using engine::Vec2;
using namespace ui_scene;

namespace {

// 320 x 180 pixels: one pixel is six canvas units.
constexpr int kW = 320, kH = 180;

std::shared_ptr<engine::Sprite> Solid(uint8_t r, uint8_t g, uint8_t b, int size = 8) {
  std::vector<uint8_t> px;
  for (int i = 0; i < size * size; ++i) px.insert(px.end(), {r, g, b, 255});
  return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(size, size, px));
}

struct Pixel {
  int r, g, b;
};

class Frame : public ::testing::Test {
 protected:
  Frame() : renderer(kW, kH, t.app().log()) {
    // The host must have the renderer's size: At takes positions from the host's screen and uses
    // them to index the renderer's rows.
    t.host().width = kW;
    t.host().height = kH;
    t.app().SetRenderer(&renderer);
    // Black behind everything makes blends easy to foresee: a colour at half alpha comes out at
    // half its value.
    t.world().CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
  }
  // Detaches the renderer while both still live; as the later member it is destroyed before the
  // app.
  ~Frame() override { t.app().SetRenderer(nullptr); }

  // The pixel at a canvas point (top-left canvas units).
  Pixel At(Vec2 canvas) {
    auto shot = renderer.Snapshot();
    Vec2 s = t.CanvasToScreen(canvas);
    // Four bytes a pixel, row by row: canvas (300, 300) is pixel (50, 50), so its red is at (50 *
    // 320 + 50) * 4 = 64200. The point must lie on the screen, as the index is not checked.
    size_t i = (static_cast<size_t>(s.y) * kW + static_cast<size_t>(s.x)) * 4;
    const auto& p = shot->pixels();
    return {p[i], p[i + 1], p[i + 2]};
  }

  engine::TestApp t;
  engine::SoftwareRenderer renderer;
};

// Three steps of slack take up rounding, such as half of 255 being 127.5 where 128 is expected.
void ExpectNear(Pixel got, Pixel want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 3) << what;
  EXPECT_NEAR(got.g, want.g, 3) << what;
  EXPECT_NEAR(got.b, want.b, 3) << what;
}

TEST_F(Frame, SpritesTintsAlphaAndTextLandWhereTheirObjectsAre) {
  auto& canvas = MakeCanvas(t);
  MakeImage(canvas, "Sprite", {300, 300}, {240, 240}).sprite = Solid(255, 0, 0);
  auto& tinted = MakeImage(canvas, "Tinted", {960, 300}, {240, 240});
  tinted.sprite = Solid(255, 255, 255);
  tinted.color = {0, 1, 0, 1};
  auto& half = MakeImage(canvas, "Half", {1620, 300}, {240, 240});
  half.sprite = Solid(0, 0, 255);
  half.color = {1, 1, 1, 0.5f};
  auto& group = MakeBox(canvas, "Group", {300, 800}, {240, 240});
  group.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
  auto& in_group = group.CreateChild("InGroup");
  // The child fills the group's box and has no alpha of its own, so the grey expected at its
  // centre can come only from the group's alpha.
  in_group.AddRectTransform().Stretch();
  auto& grouped = in_group.AddComponent<engine::Image>();
  grouped.sprite = Solid(255, 255, 255);
  auto& label = MakeBox(canvas, "Label", {1200, 800}, {1200, 300}).AddComponent<engine::Text>();
  label.text = "<b>WWWW</b>";
  label.fontSize = 200;
  label.color = {1, 1, 0, 1};
  label.alignment = engine::TextAlignment::MiddleCenter;
  t.Step();

  ExpectNear(At({300, 300}), {255, 0, 0}, "sprite");
  ExpectNear(At({960, 300}), {0, 255, 0}, "tinted image");
  ExpectNear(At({1620, 300}), {0, 0, 128}, "half-transparent image over black");
  ExpectNear(At({300, 800}), {128, 128, 128}, "image in a half-transparent group");
  ExpectNear(At({100, 100}), {0, 0, 0}, "background");
  // The label's glyphs are yellow; no markup is drawn, so the row is only letters.
  auto shot = renderer.Snapshot();
  int yellow = 0, other = 0;
  // The corners of the label's box: centre (1200, 800) less and plus half of 1200 x 300. In pixels
  // that is columns 100 to 299 and rows 108 to 157.
  Vec2 a = t.CanvasToScreen({600, 650}), b = t.CanvasToScreen({1800, 950});
  for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
      const uint8_t* p = &shot->pixels()[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
      // Smoothed glyph edges are dim yellow, with red and green about equal and little blue; they
      // count as neither, so only a foreign colour raises other.
      if (p[0] > 200 && p[1] > 200 && p[2] < 60) ++yellow;
      else if (p[2] > 40 || std::abs(p[0] - p[1]) > 40) ++other;  // not a shade of yellow
    }
  EXPECT_GT(yellow, 200) << "text label";
  EXPECT_EQ(other, 0) << "only yellow on black in the label's area";
}

TEST_F(Frame, RotatedMirroredAndRadialPictures) {
  auto& canvas = MakeCanvas(t);
  // Left half red, right half green.
  std::vector<uint8_t> px;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) px.insert(px.end(), {static_cast<uint8_t>(x < 4 ? 255 : 0), static_cast<uint8_t>(x < 4 ? 0 : 255), 0, 255});
  auto halves = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(8, 8, px));
  // Spans 160 to 640 across and 300 to 780 down, so x 300 and 500 fall on either side of the
  // middle and y 250 just above the top edge.
  auto& turned = MakeImage(canvas, "Turned", {400, 540}, {480, 480});
  turned.sprite = halves;
  turned.object().transform().SetLocalEulerAngles({0, 0, 180});  // upside down: red on the right
  auto& filled = MakeImage(canvas, "Filled", {1400, 540}, {480, 480});
  filled.sprite = Solid(255, 255, 255);
  filled.type = engine::ImageType::Filled;
  filled.fillMethod = engine::FillMethod::Radial360;
  filled.fillOrigin = 2;  // from the top, clockwise: the right half shows at one half
  filled.fillAmount = 0.5f;
  // The first frame turns the picture as it draws; once it is drawn again the same way,
  // a turned copy is made and copied from: both must look the same.
  for (int frame = 0; frame < 3; ++frame) {
    // Without this the second and third steps would find nothing changed and draw nothing, and the
    // turned copy would never be tried.
    renderer.drawer().Invalidate();
    t.Step();
    ExpectNear(At({300, 540}), {0, 255, 0}, "turned: green now on the left");
    ExpectNear(At({500, 540}), {255, 0, 0}, "turned: red now on the right");
    ExpectNear(At({400, 250}), {0, 0, 0}, "turned: nothing above it");
    ExpectNear(At({1550, 540}), {255, 255, 255}, "radial fill: the covered half");
    ExpectNear(At({1250, 540}), {0, 0, 0}, "radial fill: the uncovered half");
  }
}

TEST_F(Frame, CanvasKeepsItsAspectWithBarsOnATallerScreen) {
  // A square screen: the 16:9 canvas is letterboxed, black bars above and below.
  engine::TestApp square;
  // The fixture's renderer is 320 x 180, so this test brings its own pair. A 16:9 canvas 180 wide
  // is about 101 high, leaving bars of about 39 rows: rows 10 and 170 are in them, row 90 is not.
  engine::SoftwareRenderer r(180, 180, square.app().log());
  square.host().width = 180;
  square.host().height = 180;
  square.app().SetRenderer(&r);
  square.world().CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {1, 1, 1, 1};
  square.Step();
  auto shot = r.Snapshot();
  auto px = [&](int x, int y) { return shot->pixels()[(static_cast<size_t>(y) * 180 + static_cast<size_t>(x)) * 4]; };
  EXPECT_EQ(px(90, 10), 0) << "bar";
  EXPECT_EQ(px(90, 90), 255) << "canvas area in the camera's colour";
  EXPECT_EQ(px(90, 170), 0) << "bar";
  // r goes before square at the end of the scope, so the app must let go of it first.
  square.app().SetRenderer(nullptr);
}

TEST_F(Frame, AStillFrameIsNotDrawnAgainAndAChangeIs) {
  auto& canvas = MakeCanvas(t);
  auto& img = MakeImage(canvas, "Img", {960, 540}, {240, 240});
  img.sprite = Solid(255, 0, 0);
  t.Step();
  ExpectNear(At({960, 540}), {255, 0, 0}, "first frame");
  long long drawn = renderer.drawer().framesDrawn();
  t.RunFor(0.5);
  EXPECT_EQ(renderer.drawer().framesDrawn(), drawn) << "nothing changed";

  struct Case {
    const char* what;
    std::function<void()> change;
    Pixel expected;
  };
  // Each change builds on those before it, so the order matters: the halved red of the first row
  // still tints the white pixels of the second, giving 128, 255, 255.
  std::vector<Case> cases = {
      {"colour", [&] { img.color = {0.5f, 1, 1, 1}; }, {128, 0, 0}},
      {"pixels", [&] { img.sprite->texture->SetPixels(std::vector<uint8_t>(8 * 8 * 4, 255)); }, {128, 255, 255}},
      {"moved away", [&] { img.object().rectTransform()->Place({0.5f, 0.5f}, {600, 0}, {240, 240}); }, {0, 0, 0}},
      {"back, hidden", [&] {
         img.object().rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {240, 240});
         img.object().SetActive(false);
       }, {0, 0, 0}},
      {"shown", [&] { img.object().SetActive(true); }, {128, 255, 255}},
  };
  for (auto& c : cases) {
    c.change();
    t.Step();
    // Exactly one more frame for each change, so both a missed change and a needless redraw fail.
    EXPECT_EQ(renderer.drawer().framesDrawn(), ++drawn) << c.what;
    ExpectNear(At({960, 540}), c.expected, c.what);
  }
}

TEST_F(Frame, APictureFromAFileIsHeldOnlyAsTheDrawnCopyAndComesBackTheSame) {
  auto& canvas = MakeCanvas(t);
  int decodes = 0;
  auto texture = std::make_shared<engine::Texture>(8, 8, [&decodes] {
    ++decodes;
    std::vector<uint8_t> px;
    for (int i = 0; i < 64; ++i) px.insert(px.end(), {255, 0, 0, 255});
    return px;
  });
  auto& img = MakeImage(canvas, "Img", {960, 540}, {240, 240});
  img.sprite = engine::Sprite::FromTexture(texture);
  t.Step();
  ExpectNear(At({960, 540}), {255, 0, 0}, "first frame");
  EXPECT_FALSE(texture->decoded()) << "the renderer's copy is the only one";

  img.object().SetActive(false);
  for (int frame = 0; frame < 70; ++frame) {  // long enough for the unused copy to go
    // Makes every step draw, as a still scene would not, so that the copy goes unused through 70
    // drawn frames.
    renderer.drawer().Invalidate();
    t.Step();
  }
  img.object().SetActive(true);
  t.Step();
  ExpectNear(At({960, 540}), {255, 0, 0}, "shown again");
  // Once for the first frame and once more after the unused copy had gone.
  EXPECT_EQ(decodes, 2);
}

TEST_F(Frame, ALargeStillPictureDrawnScaledIsHeldOnlyInItsScaledShape) {
  auto& canvas = MakeCanvas(t);
  constexpr int kSide = 512;  // a megabyte of pixels
  int decodes = 0;
  auto texture = std::make_shared<engine::Texture>(kSide, kSide, [&decodes] {
    ++decodes;
    std::vector<uint8_t> px;  // left half red, right half green
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        px.insert(px.end(), {static_cast<uint8_t>(x < kSide / 2 ? 255 : 0), static_cast<uint8_t>(x < kSide / 2 ? 0 : 255), 0, 255});
    return px;
  });
  // 480 canvas units are 80 pixels, so the 512-pixel picture is drawn much reduced.
  auto& img = MakeImage(canvas, "Img", {960, 540}, {480, 480});
  img.sprite = engine::Sprite::FromTexture(texture);
  for (int frame = 0; frame < 70; ++frame) {
    renderer.drawer().Invalidate();
    t.Step();
  }
  ExpectNear(At({860, 540}), {255, 0, 0}, "left half, from the scaled copy");
  ExpectNear(At({1060, 540}), {0, 255, 0}, "right half, from the scaled copy");
  // No full-size copy is left after 70 frames, and the single decode shows that the scaled one
  // served without the source.
  EXPECT_EQ(renderer.drawer().painter().textures().copies(), 0u);
  EXPECT_EQ(decodes, 1);

  // Now 120 pixels wide, which the 80-pixel copy cannot serve, hence the second decode. The points
  // sampled next, 700 and 1220, lie outside the old span of 720 to 1200, so a picture left at its
  // old size would fail.
  img.object().rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {720, 720});  // a new shape: uploaded again
  t.Step();
  ExpectNear(At({700, 540}), {255, 0, 0}, "left half, larger");
  ExpectNear(At({1220, 540}), {0, 255, 0}, "right half, larger");
  EXPECT_EQ(decodes, 2);
}

}  // namespace
