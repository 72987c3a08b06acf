/*
 * Moves a Vec3 along a line of hops: Startup reads where it begins, then Apply turns eased
 * progress into a point for the setter.
 */
#include "engine/tween/jump_tween.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/value_tween.hpp"

namespace engine {

JumpTween::JumpTween(TweenRunner& runner, Ease ease, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                     Vec3 to, float power, int jumps, double duration)
    : TweenCore(runner, ease, duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      to_(to),
      power_(power),
      jumps_(jumps < 1 ? 1 : jumps) {}

void JumpTween::Startup() {
  if (getter_) from_ = getter_();
}

Vec3 JumpTween::PathAt(Vec3 from, Vec3 to, float power, int jumps, float s) {
  // Eases that overshoot, such as OutBack, are held at the ends here.
  s = std::clamp(s, 0.0f, 1.0f);
  Vec3 p = Lerp(from, to, s);
  float hop = s * static_cast<float>(jumps);
  float f = hop - std::floor(hop);
  if (s >= 1.0f) f = 0;
  // 4f(1 - f) is 0 at both ends of a hop and 1 in its middle: with power 2 and 2 jumps, s = 0.25
  // gives hop 0.5, f 0.5 and a rise of 2.
  p.y += power * 4.0f * f * (1.0f - f);
  return p;
}

void JumpTween::Apply(double position) {
  Vec3 v = position >= Duration() ? to_ : PathAt(from_, to_, power_, jumps_, Eased(position));
  if (snapping_) v = SnapValue(v);
  if (setter_) setter_(v);
}

}  // namespace engine
