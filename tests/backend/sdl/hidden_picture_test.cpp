/*
 * Checks that what lies under something opaque is neither decoded nor drawn needlessly, while the
 * screen stays what a full redraw would give. Each test puts images on a canvas over a black
 * background, steps the app so that the software renderer draws, then reads decode counts, drawing
 * counters or snapshots. A plain step may redraw just what changed, whereas Frames invalidates
 * first and forces everything, so comparing a snapshot from each shows whether partial drawing
 * left anything stale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/ui/camera.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using namespace ui_scene;

namespace {

constexpr int kW = 320, kH = 180;

// A picture of one colour and alpha whose pixels are made by a counted decoder, as a
// picture from a file is.
struct Picture {
  std::shared_ptr<engine::Texture> texture;
  // Shared with the decoder, which keeps its own reference, so the count stays valid however long
  // the texture lives.
  std::shared_ptr<int> decodes = std::make_shared<int>(0);
  Picture(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255, int side = 16) {
    texture = std::make_shared<engine::Texture>(side, side, [r, g, b, a, side, n = decodes] {
      ++*n;
      std::vector<uint8_t> px;
      for (int i = 0; i < side * side; ++i) px.insert(px.end(), {r, g, b, a});
      return px;
    });
  }
};

class HiddenPicture : public ::testing::Test {
 protected:
  HiddenPicture() : renderer(kW, kH, t.app().log()) {
    t.host().width = kW;
    t.host().height = kH;
    t.app().SetRenderer(&renderer);
    t.world().CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
  }
  // Runs before the members are destroyed. The renderer, declared after the app because it needs
  // the app's log, goes first, so the app must drop its pointer here.
  ~HiddenPicture() override { t.app().SetRenderer(nullptr); }

  engine::Image& FullScreen(engine::SceneObject& canvas, const char* name, const Picture& p) {
    auto& img = MakeImage(canvas, name, {960, 540}, {1920, 1080});
    img.sprite = engine::Sprite::FromTexture(p.texture);
    return img;
  }
  // Frames drawn whole, as after every change of scene.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      renderer.drawer().Invalidate();
      t.Step();
    }
  }
  std::vector<uint8_t> Shot() { return renderer.Snapshot()->pixels(); }

  engine::TestApp t;
  engine::SoftwareRenderer renderer;
};

TEST_F(HiddenPicture, APictureUnderAnOpaqueOneIsNotDecodedAndComesBackTheSameWhenUncovered) {
  auto& canvas = MakeCanvas(t);
  Picture below(255, 0, 0), above(0, 0, 255);
  FullScreen(canvas, "Below", below);
  t.Step();
  const auto alone = Shot();
  EXPECT_EQ(*below.decodes, 1);

  auto& top = FullScreen(canvas, "Above", above);
  Frames(70);  // long enough for copies nobody shows to go
  EXPECT_EQ(*above.decodes, 1);
  EXPECT_EQ(renderer.drawer().painter().textures().size(), 1u) << "only the picture on top is held";

  top.object().SetActive(false);
  // A plain step rather than Frames: hiding the top picture must by itself bring the lower one
  // back.
  t.Step();
  EXPECT_EQ(*below.decodes, 2) << "made again once uncovered";
  EXPECT_EQ(Shot(), alone);
}

TEST_F(HiddenPicture, OnlyAnOpaqueUprightPictureAtFullAlphaHidesWhatIsUnderIt) {
  struct Case {
    const char* what;
    uint8_t pictureAlpha;
    float imageAlpha;
    float angle;
  };
  const Case cases[] = {
      {"see-through pixels", 128, 1, 0},
      {"faded", 255, 0.5f, 0},
      {"turned", 255, 1, 10},
  };
  for (const Case& c : cases) {
    auto& canvas = MakeCanvas(t, c.what);
    Picture below(255, 0, 0), above(0, 0, 255, c.pictureAlpha);
    FullScreen(canvas, "Below", below);
    auto& top = FullScreen(canvas, "Above", above);
    top.color.a = c.imageAlpha;
    top.object().transform().SetLocalEulerAngles({0, 0, c.angle});
    Frames(3);
    EXPECT_EQ(*below.decodes, 1) << c.what;
    const auto shown = Shot();
    // Byte offset of the red channel at pixel (2, 2): (2 * 320 + 2) * 4 = 2568. The upper picture
    // and the background have no red, so a value above 0 comes from the picture below.
    const size_t corner = (static_cast<size_t>(2) * kW + 2) * 4;  // left uncovered by the turned one too
    EXPECT_GT(shown[corner], 0) << c.what << ": the red picture shows";
    // Removed so that this case's pictures cannot cover or show through the next one's.
    t.world().DestroyImmediate(&canvas);
    t.Step();
  }
}

TEST_F(HiddenPicture, WhatMovesUnderAnOpaqueSolidRectangleDrawsNothingAndShowsWhenItClears) {
  auto& canvas = MakeCanvas(t);
  Picture red(255, 0, 0);
  auto& moving = MakeImage(canvas, "Moving", {400, 300}, {200, 200});
  moving.sprite = engine::Sprite::FromTexture(red.texture);
  auto& cover = MakeImage(canvas, "Cover", {960, 540}, {1920, 1080});  // no picture: a solid rectangle
  cover.color = {0, 0, 1, 1};
  t.Step();
  const auto covered = Shot();
  const long long drawn = renderer.drawer().framesDrawn();
  // Ends 200 units further right and turned by 30 degrees, still wholly within the cover.
  for (int i = 0; i < 10; ++i) {
    moving.object().transform().SetLocalEulerAngles({0, 0, 3.0f * static_cast<float>(i + 1)});
    const engine::Vec2 at = moving.rectTransform().anchoredPosition();
    moving.rectTransform().SetAnchoredPosition({at.x + 20, at.y});
    t.Step();
  }
  EXPECT_EQ(renderer.drawer().framesDrawn(), drawn) << "nothing that shows changed";
  EXPECT_EQ(Shot(), covered);

  cover.color.a = 0.5f;
  t.Step();
  EXPECT_EQ(renderer.drawer().framesDrawn(), drawn + 1);
  // Taken before Frames repaints everything, so it holds the result of the partial redraw.
  const auto damaged = Shot();
  Frames(1);
  EXPECT_EQ(damaged, Shot()) << "drawn as a whole frame would be";
  EXPECT_NE(damaged, covered);
}

// A popup's frame: opaque but for its clear corners, so that it hides nothing wholly.
std::shared_ptr<engine::Texture> Frame(int w, int h) {
  return std::make_shared<engine::Texture>(w, h, [w, h] {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Clear only within 3 pixels of an edge on both axes: at 48 by 32 that makes four 3 by 3
        // squares, and the edges between them stay opaque.
        const bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
        px.insert(px.end(), {250, 240, 220, static_cast<uint8_t>(corner ? 0 : 255)});
      }
    return px;
  });
}

TEST_F(HiddenPicture, WhatSwaysUnderTheOpaqueMiddleOfAFrameIsDrawnOnlyWhereItShows) {
  auto& canvas = MakeCanvas(t);
  Picture red(255, 0, 0, 255, 24);
  auto& sway = MakeImage(canvas, "Sway", {700, 500}, {300, 450});
  sway.sprite = engine::Sprite::FromTexture(red.texture);
  // Across the whole of the swaying picture's width, over all but its lower part.
  auto& frame = MakeImage(canvas, "Frame", {960, 700}, {960, 640});
  frame.sprite = engine::Sprite::FromTexture(Frame(48, 32));
  Frames(3);  // the frame's scaled copy kept
  auto step = [&](int i) {
    sway.object().transform().SetLocalEulerAngles({0, 0, 2.0f + 0.7f * static_cast<float>(i)});
    const long long before = renderer.drawer().pixelsDrawn();
    t.Step();
    // Read before Frames below, whose full redraw would otherwise enter the count.
    const long long drawn = renderer.drawer().pixelsDrawn() - before;
    const auto damaged = Shot();
    Frames(1);
    EXPECT_EQ(damaged, Shot()) << "frame " << i << ": drawn as a whole frame would be";
    return drawn;
  };
  long long covered = 0;
  // Upright, the swaying picture spans 275 to 725 vertically and the frame 380 to 1020, so about
  // 105 of its 450 units show, some 23%. That leaves room for the factor of two checked at the
  // end.
  for (int i = 0; i < 8; ++i) covered += step(i);

  frame.color.a = 0.99f;  // see-through: all of the swaying picture shows
  // Draws the new alpha before counting starts, so that repainting the whole frame does not
  // inflate the second total.
  Frames(3);
  long long open = 0;
  for (int i = 8; i < 16; ++i) open += step(i);
  // Without this, a step that drew nothing at all would pass the comparison below.
  EXPECT_GT(covered, 0);
  EXPECT_LT(covered * 2, open) << "most of it lies under the frame's middle";
}

}  // namespace
