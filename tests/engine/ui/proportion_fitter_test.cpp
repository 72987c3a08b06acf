#include <gtest/gtest.h>

#include "engine/ui/proportion_fitter.hpp"
#include "tests/engine/ui/ui_scene.hpp"

using engine::AspectMode;
using engine::Vec2;
using namespace ui_scene;

// A 400 x 200 box in a 1000 x 500 parent (ratio 2), fitted to each mode and ratio.
TEST(ProportionFitter, EachModeGivesItsSizeAndFollowsChanges) {
  struct Case {
    AspectMode mode;
    float ratio;
    Vec2 size;
    Vec2 centre;  // in the parent's space, pivot at its centre
  };
  const Case cases[] = {
      {AspectMode::None, 1, {400, 200}, {100, 50}},
      {AspectMode::WidthControlsHeight, 4, {400, 100}, {100, 50}},
      {AspectMode::HeightControlsWidth, 4, {800, 200}, {100, 50}},
      {AspectMode::FitInParent, 1, {500, 500}, {0, 0}},     // parent wider: its height sets the size
      {AspectMode::FitInParent, 4, {1000, 250}, {0, 0}},    // parent narrower: its width does
      {AspectMode::EnvelopeParent, 1, {1000, 1000}, {0, 0}},
      {AspectMode::EnvelopeParent, 4, {2000, 500}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.ratio));
    engine::TestApp t;
    auto& canvas = MakeCanvas(t);
    auto& parent = MakeBox(canvas, "Parent", {960, 540}, {1000, 500});
    auto& box = parent.CreateChild("Box");
    box.AddRectTransform().Place({0.5f, 0.5f}, {100, 50}, {400, 200});
    auto& fitter = box.AddComponent<engine::ProportionFitter>();
    fitter.aspectMode = c.mode;
    fitter.aspectRatio = c.ratio;
    t.Step();
    auto rect = box.rectTransform()->rect();
    EXPECT_EQ(box.rectTransform()->size(), c.size);
    EXPECT_EQ(box.rectTransform()->localPivotPosition(), c.centre);
    EXPECT_EQ(rect.center(), Vec2{}) << "pivot at the centre";
    if (c.mode == AspectMode::FitInParent || c.mode == AspectMode::EnvelopeParent) {
      parent.rectTransform()->SetSizeDelta({300, 600});  // now taller than wide
      t.Step();
      Vec2 expect = c.mode == AspectMode::FitInParent ? Vec2{300, 300 / c.ratio} : Vec2{600 * c.ratio, 600};
      EXPECT_EQ(box.rectTransform()->size(), expect) << "follows its parent every frame";
    }
  }
}
