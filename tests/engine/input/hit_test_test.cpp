/*
 * Checks which graphic a raycast finds at a point on the canvas. The first test rebuilds the same
 * scene for each case, applies one change chosen by its text, and compares the name of the object
 * hit. The second turns a bar by 90 degrees and probes beside and above its centre. Points are
 * given in canvas units and pass through CanvasToScreen before the raycast.
 */
#include <gtest/gtest.h>

#include "engine/input/input_system.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using engine::Vec2;
using namespace ui_scene;

namespace {
// A sprite whose left half is opaque and right half clear.
std::shared_ptr<engine::Sprite> HalfOpaque() {
  std::vector<uint8_t> px(4 * 4 * 4, 0);
  // Only alpha differs between the halves: pixel (1, 2) has its alpha at byte (2 * 4 + 1) * 4 + 3
  // = 39. Columns 2 and 3 keep the zeros from the constructor.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) px[(static_cast<size_t>(y) * 4 + x) * 4 + 3] = 255;
  return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(4, 4, std::move(px)));
}
}  // namespace

TEST(HitTest, TopmostGraphicThatTakesHits) {
  // Each case changes one thing in the same scene and names what a tap at (500, 500) hits.
  struct Case {
    const char* change;
    const char* expect;  // object name, or "" for nothing
  };
  const Case cases[] = {
      {"none", "Front"},
      {"front inactive", "Back"},
      {"front disabled", "Back"},
      {"front no raycast", "Back"},
      {"group blocks no raycasts", "Back"},
      {"front alpha threshold, clear pixel", "Back"},
      {"front alpha threshold, opaque pixel", "Front"},
      {"overlay canvas above", "Overlay"},
      {"overlay canvas below", "Front"},
      {"back moved away, front off", ""},
      {"front scaled to nothing", "Back"},
      {"label child over front", "Label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // The text drives the setup below, so a case whose wording matches no branch would silently
    // test the unchanged scene.
    std::string change = c.change;
    engine::TestApp t;
    auto& canvas = MakeCanvas(t, "Canvas", 0);
    auto& back = MakeImage(canvas, "Back", {500, 500}, {400, 400});
    // The group covers the whole canvas, so positions inside it read the same as positions on the
    // canvas.
    auto& group_box = MakeBox(canvas, "Group", {960, 540}, {1920, 1080});
    auto& group = group_box.AddComponent<engine::CanvasGroup>();
    // Front is 200 wide, centred 60 units right of the tap point: the tap lands in its left half.
    auto& front = MakeImage(group_box, "Front", {560, 500}, {200, 200});
    if (change == "front inactive") front.object().SetActive(false);
    if (change == "front disabled") front.SetEnabled(false);
    if (change == "front no raycast") front.raycastTarget = false;
    if (change == "group blocks no raycasts") group.blocksRaycasts = false;
    if (change.starts_with("front alpha threshold")) {
      // Front spans x from 460 to 660, so the tap at 500 is a fifth of the way in and meets the
      // opaque column 0. Mirrored, the same tap falls four fifths of the way across, on the clear
      // column 3.
      front.sprite = HalfOpaque();
      front.alphaHitTestMinimumThreshold = 0.5f;
      if (change.ends_with("clear pixel")) front.transform().SetLocalScale({-1, 1, 1});  // mirrored: clear half under the tap
    }
    if (change.starts_with("overlay canvas")) {
      // The main canvas has order 0, so 1 puts the overlay in front of it and -1 behind.
      auto& overlay = MakeCanvas(t, "OverlayCanvas", change.ends_with("above") ? 1 : -1);
      MakeImage(overlay, "Overlay", {500, 500}, {50, 50});
    }
    if (change == "back moved away, front off") {
      back.rectTransform().SetAnchoredPosition({800, 0});
      front.raycastTarget = false;
    }
    if (change == "front scaled to nothing") front.transform().SetLocalScale({0, 1, 1});
    if (change == "label child over front") {
      auto& label = front.object().CreateChild("Label");
      // Front's centre is at x = 560, so an offset of -60 puts the label right on the tap point.
      label.AddRectTransform().Place({0.5f, 0.5f}, {-60, 0}, {20, 20});
      label.AddComponent<engine::Text>();
    }
    auto* g = t.app().input().Raycast(t.CanvasToScreen({500, 500}));
    EXPECT_EQ(g ? g->object().name() : "", c.expect);
  }
}

TEST(HitTest, RotationTurnsTheRectangle) {
  engine::TestApp t;
  auto& canvas = MakeCanvas(t);
  auto& bar = MakeImage(canvas, "Bar", {960, 540}, {400, 20});  // a wide, flat bar
  // Compares addresses, so a miss, which gives null, counts as false.
  auto hits = [&](Vec2 p) { return t.app().input().Raycast(t.CanvasToScreen(p)) == &bar; };
  // The bar reaches 200 units sideways but 10 up and down, so a probe 150 units out hits along its
  // length and misses across it.
  EXPECT_TRUE(hits({960 + 150, 540}));
  EXPECT_FALSE(hits({960, 540 - 150}));
  bar.transform().SetLocalEulerAngles({0, 0, 90});  // now tall and thin
  EXPECT_FALSE(hits({960 + 150, 540}));
  EXPECT_TRUE(hits({960, 540 - 150}));
}
