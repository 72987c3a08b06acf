#pragma once
#include <cstdint>

namespace engine {

// The standard easing curves. Back overshoots by 1.70158; Elastic uses a period of 0.3
// (0.45 for InOut). Every curve maps 0 to 0 and 1 to 1.
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// A curve as a plain function: t in [0, 1] (clamped) to the eased fraction.
using EaseCurve = float (*)(float t);
EaseCurve CurveOf(Ease ease);

// The eased fraction for `t` in [0, 1]; outside that range t is clamped first.
inline float Evaluate(Ease ease, float t) { return CurveOf(ease)(t); }
const char* EaseName(Ease ease);

}  // namespace engine
