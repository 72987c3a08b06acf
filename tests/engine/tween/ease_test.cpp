/*
 * Checks the easing curves in two ways. A table pairs a curve and an input with a value worked out
 * by formula, which pins down the shape between the ends. A loop over the whole enum then checks
 * what the curves share: exact ends, clamping outside 0 to 1, and no jump next to the ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.hpp"

using engine::Ease;

namespace {

struct Spot {
  Ease ease;
  // The InOut rows use 0.25 because the first half is the In curve at double speed and half
  // height: InOutQuad gives 0.5 * 0.5 / 2 = 0.125. InOutBack also scales its overshoot constant by
  // 1.525.
  float at;
  double expected;
};

const double kPi = std::acos(-1.0);

// Closed forms of the standard curves, written out independently of the implementation.
const Spot kSpots[] = {
    {Ease::Linear, 0.5f, 0.5},
    {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
    {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
    {Ease::InOutSine, 0.25f, (1 - std::cos(kPi / 4)) / 2},
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::OutQuad, 0.25f, 0.4375},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::InOutQuart, 0.25f, 0.03125},
    {Ease::InQuint, 0.5f, 0.03125},
    {Ease::OutQuint, 0.5f, 0.96875},
    {Ease::InOutQuint, 0.25f, 0.015625},
    {Ease::InExpo, 0.5f, std::pow(2.0, -5)},
    {Ease::OutExpo, 0.5f, 1 - std::pow(2.0, -5)},
    {Ease::InOutExpo, 0.25f, std::pow(2.0, -5) / 2},
    {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75)},
    {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
    {Ease::InOutCirc, 0.25f, (1 - std::sqrt(0.75)) / 2},
    {Ease::InBack, 0.5f, 0.25 * (2.70158 * 0.5 - 1.70158)},
    {Ease::OutBack, 0.5f, 1 + 2.70158 * -0.125 + 1.70158 * 0.25},
    {Ease::InOutBack, 0.25f, 0.5 * 0.25 * ((1.70158 * 1.525 + 1) * 0.5 - 1.70158 * 1.525)},
    {Ease::InElastic, 0.5f, -std::pow(2.0, -5) * std::sin((-0.5 - 0.075) * 2 * kPi / 0.3)},
    {Ease::OutElastic, 0.5f, std::pow(2.0, -5) * std::sin((0.5 - 0.075) * 2 * kPi / 0.3) + 1},
    {Ease::InBounce, 0.5f, 1 - (7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75)},
    {Ease::OutBounce, 0.5f, 7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75},
    {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
    {Ease::InOutBounce, 0.25f, (1 - (7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75)) / 2},
};

}  // namespace

TEST(Ease, SpotValues) {
  // A tolerance is needed because the inputs are floats: 0.2f is not exactly 0.2, so its square
  // cannot match 0.04 to the last digit.
  for (const Spot& s : kSpots)
    EXPECT_NEAR(engine::Evaluate(s.ease, s.at), s.expected, 1e-5) << engine::EaseName(s.ease) << " at " << s.at;
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndInOutMeetsAtHalf) {
  // The cast relies on the enum values running from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < engine::kEaseCount; ++i) {
    auto e = static_cast<Ease>(i);
    EXPECT_EQ(engine::Evaluate(e, 0.0f), 0.0f) << engine::EaseName(e);
    EXPECT_EQ(engine::Evaluate(e, 1.0f), 1.0f) << engine::EaseName(e);
    // Input outside the range is clamped, so -0.5 gives the start value and 1.5 the end value.
    EXPECT_EQ(engine::Evaluate(e, -0.5f), 0.0f) << engine::EaseName(e);
    EXPECT_EQ(engine::Evaluate(e, 1.5f), 1.0f) << engine::EaseName(e);
    std::string name = engine::EaseName(e);
    // Searching backwards from position 0 can match only there, which makes this a "starts with"
    // test.
    if (name.rfind("InOut", 0) == 0) {
      EXPECT_NEAR(engine::Evaluate(e, 0.5f), 0.5, 1e-5) << name;
    }
    // Close to the ends the curves are continuous (Circ is steepest there: 0.0141).
    EXPECT_NEAR(engine::Evaluate(e, 0.9999f), 1.0, 0.015) << name;
    EXPECT_NEAR(engine::Evaluate(e, 0.0001f), 0.0, 0.015) << name;
  }
}
