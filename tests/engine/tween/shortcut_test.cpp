/*
 * Checks the ready-made tweens for jumps, moves, scales, rotations, shakes, colours, numbers and
 * typed text. Most tests create an object or a local variable, start a shortcut on it, advance
 * frames of 1/60 s and compare the state midway and at the end. Midway checks show the path taken,
 * while exact comparisons at the end show that a tween lands on its target without rounding drift.
 * Durations are chosen as whole numbers of frames, so changing one means changing the frame counts
 * beside it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/scene_object.hpp"
#include "engine/tween/jump_tween.hpp"
#include "engine/tween/shake_tween.hpp"
#include "engine/tween/text_tween.hpp"
#include "engine/tween/transform_tweens.hpp"
#include "engine/tween/value_tweens.hpp"
#include "tween_fixture.hpp"

using engine::Color;
using engine::Ease;
using engine::Vec2;
using engine::Vec3;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// Straight line from start to end, a parabola `power` high per hop, the whole eased.
TEST_F(TweenFixture, JumpPath) {
  // One jump at frame 15 is a quarter of the way: x = 1 and y = 3 * 4 * 0.25 * 0.75 = 2.25. With
  // two jumps the same frame is the middle of the first hop, so y = 3.
  struct Case {
    int jumps;
    int frame;  // of 60 (1 s)
    Vec3 expected;
  } cases[] = {
      {1, 15, {1, 2.25f, 0}}, {1, 30, {2, 3, 0}}, {1, 45, {3, 2.25f, 0}}, {1, 60, {4, 0, 0}},
      {2, 15, {1, 3, 0}},     {2, 30, {2, 0, 0}}, {2, 45, {3, 3, 0}},     {2, 60, {4, 0, 0}},
  };
  for (auto& c : cases) {
    auto& item = t.world().CreateObject("Item");
    engine::JumpTo(item, Vec3(4, 0, 0), 3, c.jumps, 1).SetEase(Ease::Linear);
    Frames(c.frame);
    ExpectNear(item.transform().position(), c.expected);
    // Most cases stop before the jump ends; destroying the item ends its tween too, so nothing
    // carries over into the next case.
    t.world().DestroyImmediate(&item);
  }
  // Eased as a whole (OutBack, as the reveal does): clamped, so it lands and stays on the end.
  auto& item = t.world().CreateObject("Item");
  item.transform().SetPosition(Vec3(-2, -1, 0));
  engine::JumpTo(item, Vec3(0, 1, 0), 3, 1, 1).SetEase(Ease::OutBack);
  float highest = -100;
  for (int f = 0; f < 59; ++f) {
    Frames(1);
    highest = std::max(highest, item.transform().position().y);
    // OutBack rises above 1 before it settles, which without the clamp would carry x past its end
    // at 0.
    EXPECT_LE(item.transform().position().x, 0.0f);
  }
  EXPECT_GT(highest, 2.0f);
  Frames(1);
  // A tolerance of 0 demands an exact landing.
  ExpectNear(item.transform().position(), Vec3(0, 1, 0), 0);
  // Halfway, the straight line is at (1, 1) and the hop adds its full height of 1, hence y = 2.
  ExpectNear(engine::JumpTween::PathAt(Vec3(), Vec3(2, 2, 0), 1, 1, 0.5f), Vec3(1, 2, 0));
}

TEST_F(TweenFixture, MovesScalesAndRotations) {
  auto& parent = t.world().CreateObject("Parent");
  parent.transform().SetPosition(Vec3(10, 0, 0));
  auto& child = parent.CreateChild("Child");
  // MoveTo takes a world position, so under a parent at x = 10 the child ends at local x = 2.
  engine::MoveTo(child, Vec3(12, 2, 0), 0.5);
  engine::ScaleTo(child, 0.5f, 0.5);
  engine::LocalRotateTo(child, Vec3(0, 0, 350), 0.5);  // shortest way: -10 degrees
  auto& wheel = t.world().CreateObject("Wheel");
  engine::RotateTo(wheel, Vec3(0, 0, 350), 0.5, engine::RotateMode::FastBeyond360);
  Frames(15);
  EXPECT_GT(child.transform().localEulerAngles().z, -10.0f);
  EXPECT_LT(child.transform().localEulerAngles().z, 0.0f);
  EXPECT_NEAR(wheel.transform().localEulerAngles().z, 350 * 0.75, 1e-3);  // OutQuad(0.5), the long way
  Frames(15);
  ExpectNear(child.transform().position(), Vec3(12, 2, 0));
  EXPECT_EQ(child.transform().localScale(), Vec3(0.5f, 0.5f, 0.5f));
  // The angle is kept as -10 and not wrapped to 350, because the tween took the short way from 0.
  EXPECT_EQ(child.transform().localEulerAngles(), Vec3(0, 0, -10));
  engine::LocalMoveTo(child, Vec3(1.4f, 0, 0), 0.5, true);
  // Stops one frame before the end, where x on its way from 2 to 1.4 would be about 1.4007 if the
  // last argument did not round it to whole numbers.
  Frames(29);
  EXPECT_EQ(child.transform().localPosition().x, std::round(child.transform().localPosition().x));
}

// Three quick turns the shortest way round end where they began (0.4 s in all).
TEST_F(TweenFixture, ShakeFailShapeEndsUpright) {
  auto& o = t.world().CreateObject("Button");
  auto s = tweens.CreateSequence();
  s.Append(engine::LocalRotateTo(o, Vec3(0, 0, 15), 0.1))
      .Append(engine::LocalRotateTo(o, Vec3(0, 0, -15), 0.2))
      .Append(engine::LocalRotateTo(o, Vec3(0, 0, 0), 0.1));
  // 18 frames are 0.3 s, the first two turns; the second goes straight from 15 to -15, through 30
  // degrees.
  Frames(18);
  EXPECT_EQ(o.transform().localEulerAngles(), Vec3(0, 0, -15));
  Frames(6);
  EXPECT_EQ(o.transform().localEulerAngles(), Vec3(0, 0, 0));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, AnchorAndSizeNeedARectangle) {
  auto& ui = t.world().CreateObject("Panel");
  auto& rect = ui.AddRectTransform();
  engine::AnchorTo(ui, Vec2(100, -50), 0.25);
  engine::SizeTo(ui, Vec2(400, 95), 0.25).SetEase(Ease::Linear).SetUpdate(true);
  auto& plain = t.world().CreateObject("Plain");
  // An object without a rectangle gets an inactive handle and a log line naming it, not an
  // exception.
  EXPECT_FALSE(engine::AnchorTo(plain, Vec2(1, 1), 1).IsActive());
  EXPECT_TRUE(t.logs().Contains("needs a rectangle transform on \"Plain\""));
  Frames(15);
  EXPECT_EQ(rect.anchoredPosition(), Vec2(100, -50));
  EXPECT_EQ(rect.sizeDelta(), Vec2(400, 95));
}

TEST_F(TweenFixture, ShakeReturnsToItsStartAndRepeatsWithTheSameSeed) {
  auto run = [&](std::uint32_t seed) {
    // Seeding right before the shake makes its random directions repeat, so equal seeds must give
    // equal paths.
    tweens.SeedRandom(seed);
    auto& o = t.world().CreateObject("Shaken");
    o.transform().SetLocalPosition(Vec3(1, 2, 0));
    engine::ShakePosition(o, 0.5, Vec3(1, 1, 0), 10, 90, false, true);
    std::vector<Vec3> path;
    float furthest = 0;
    for (int f = 0; f < 30; ++f) {
      Frames(1);
      path.push_back(o.transform().localPosition());
      furthest = std::max(furthest, (path.back() - Vec3(1, 2, 0)).Length());
    }
    EXPECT_EQ(path.back(), Vec3(1, 2, 0));
    EXPECT_GT(furthest, 0.3f);
    // The strength is 1 on both x and y, yet the offset as a whole stays within length 1 instead
    // of reaching the corner at about 1.41.
    EXPECT_LE(furthest, 1.0001f);
    t.world().DestroyImmediate(&o);
    return path;
  };
  auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(TweenFixture, FadeTouchesOnlyAlphaAndColourTweensEverything) {
  auto& image = t.world().CreateObject("Image");
  Color color(0.2f, 0.2f, 0.2f, 1);
  auto get = [&] { return color; };
  auto set = [&](Color c) { color = c; };
  engine::FadeTo(tweens, &image, get, set, 0, 0.5).SetEase(Ease::Linear);
  Frames(15);
  // The fade must read the current colour on each step and replace only its alpha; writing back a
  // colour stored at the start would undo this change.
  color.r = 0.9f;  // someone else changes the colour meanwhile
  Frames(1);
  EXPECT_EQ(color.r, 0.9f);
  // 16 of the 30 frames have passed, so alpha is 1 - 16 / 30, about 0.467.
  EXPECT_NEAR(color.a, 1 - 16 / 30.0, 1e-5);
  Frames(14);
  EXPECT_EQ(color, Color(0.9f, 0.2f, 0.2f, 0));
  engine::ColorTo(tweens, &image, get, set, Color::White(), 0.2);
  Frames(12);
  EXPECT_EQ(color, Color::White());
}

TEST_F(TweenFixture, FloatAndFillLikeNumbers) {
  std::vector<float> seen;
  tweens.Float(2, 4, 0.05, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  float fill = 0.2f;
  auto& image = t.world().CreateObject("Bar");
  engine::FloatTo(tweens, &image, [&] { return fill; }, [&](float v) { fill = v; }, 0.8f, 1.2);
  Frames(3);
  // The 0.05 s are three frames with one setter call each and none at creation: 2.667, 3.333 and
  // 4.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 2 + 2 / 3.0, 1e-5);
  EXPECT_EQ(seen[2], 4);
  // Brings the total to 71 of the 72 frames that 1.2 s take, so the bar is just short of its end.
  Frames(68);
  EXPECT_NE(fill, 0.8f);
  Frames(1);
  EXPECT_EQ(fill, 0.8f);
}

TEST_F(TweenFixture, TextTypesInLetterByLetter) {
  std::vector<std::string> shown;
  auto& label = t.world().CreateObject("Label");
  engine::TypeText(tweens, &label, [&](std::string s) { shown.push_back(std::move(s)); }, "Ab<b>c</b>é", 0.2);
  Frames(12);
  // Twelve frames give only five calls, one for each change of text. Tags appear whole and take no
  // time of their own: "<b>" comes with the c, "</b>" with the é.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "A", "Ab", "Ab<b>c", "Ab<b>c</b>é"}));
  // Counts A, b, c and é; the é is one letter although UTF-8 stores it in two bytes.
  EXPECT_EQ(engine::TextTween::LetterCount("Ab<b>c</b>é"), 4u);
}
