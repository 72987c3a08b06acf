/*
 * Checks how local values turn into world positions and back, through parents that move, rotate
 * and scale, and through rectangles laid out by anchors. Expected values are worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/testing/test_app.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {
// Compares with a tolerance, since a rotation by 90 degrees is not exact in floating point.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST(Transform, WorldPositionFollowsParentTranslationRotationAndScale) {
  engine::TestApp t;
  auto& parent = t.world().CreateObject("P");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 0, 90});
  parent.transform().SetLocalScale({2, 2, 1});
  auto& child = parent.CreateChild("C");
  child.transform().SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), turns to (0, 2) and moves to
  // (10, 2).
  ExpectNear(child.transform().position(), {10, 2, 0});
  child.transform().SetPosition({10, 4, 0});
  // The inverse: (10, 4) less (10, 0) is (0, 4), turned back to (4, 0) and halved to (2, 0).
  ExpectNear(child.transform().localPosition(), {2, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPositionOrLocalValues) {
  engine::TestApp t;
  auto& a = t.world().CreateObject("A");
  a.transform().SetLocalPosition({5, 5, 0});
  auto& b = t.world().CreateObject("B");
  b.transform().SetLocalPosition({1, 2, 0});
  b.SetParent(&a, true);
  ExpectNear(b.transform().position(), {1, 2, 0});
  ExpectNear(b.transform().localPosition(), {-4, -3, 0});
  auto& c = t.world().CreateObject("C");
  c.transform().SetLocalPosition({1, 2, 0});
  c.SetParent(&a, false);
  ExpectNear(c.transform().position(), {6, 7, 0});
}

TEST(RectTransform, LaysOutInParentRectangle) {
  engine::TestApp t;
  auto& canvas = t.world().CreateObject("Canvas");
  auto& cr = canvas.AddRectTransform();
  cr.SetAnchors({0, 0}, {0, 0});
  cr.SetSizeDelta({1920, 1080});
  auto& panel = canvas.CreateChild("Panel");
  auto& pr = panel.AddRectTransform();
  pr.Stretch(100, 50, 100, 50);
  // 1920 - 2 * 100 by 1080 - 2 * 50.
  EXPECT_EQ(pr.size(), (Vec2{1720, 980}));
  ExpectNear(panel.transform().localPosition(), {0, 0, 0});  // centred: insets are even
  auto& corner = panel.CreateChild("Corner");
  auto& rr = corner.AddRectTransform();
  rr.Place({1, 1}, {-10, -10}, {200, 100});  // top right, 10 units in
  // Measured from the panel's centre: its top right lies at (860, 490), less 10 each way.
  ExpectNear(corner.transform().localPosition(), {850, 480, 0});
  corner.transform().SetLocalPosition({0, 0, 0});
  // Setting the position rewrites the anchored offset: the centre is (860, 490) short of the top
  // right anchor.
  EXPECT_EQ(rr.anchoredPosition(), (Vec2{-860, -490}));
}
