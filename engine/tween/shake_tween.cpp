/*
 * Shakes a Vec3 around its starting value. Startup draws the whole list of offsets once and Apply
 * only interpolates along it, so with a positive duration Startup must run before Apply.
 */
#include "engine/tween/shake_tween.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/tween_runner.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {

ShakeTween::ShakeTween(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                       double duration, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
    : TweenCore(runner, Ease::Linear, duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      strength_(strength),
      vibrato_(vibrato < 1 ? 1 : vibrato),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      snapping_(snapping),
      fade_out_(fadeOut) {}

void ShakeTween::Startup() {
  if (getter_) origin_ = getter_();
  // Vibrato 10 over 0.5 seconds gives 5 points; the minimum of 2 leaves one drawn offset before
  // the closing zero.
  int n = std::max(2, static_cast<int>(std::lround(vibrato_ * Duration())));
  auto& rng = runner().random();
  std::uniform_real_distribution<float> turn(-randomness_, randomness_);
  std::uniform_real_distribution<float> start(0.0f, 360.0f);
  std::uniform_real_distribution<float> depth(-1.0f, 1.0f);
  points_.clear();
  float angle = start(rng);
  for (int i = 0; i < n - 1; ++i) {
    if (i > 0) angle += 180.0f + turn(rng);
    // For n = 5 the four drawn offsets are scaled by 1, 0.75, 0.5 and 0.25.
    float fade = fade_out_ ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
    float a = angle * kDegToRad;
    points_.push_back(Vec3(std::cos(a) * strength_.x, std::sin(a) * strength_.y, depth(rng) * strength_.z) * fade);
  }
  points_.push_back({});
}

void ShakeTween::Apply(double position) {
  Vec3 offset;
  const double d = Duration();
  // At the end, or with no duration, the offset stays zero and the value is back at origin_.
  if (d > 0 && position < d) {
    // Eased time along the equal-length legs origin -> p0 -> p1 -> ... -> origin.
    double u = std::clamp(static_cast<double>(Eased(position)), 0.0, 1.0);
    double legs = u * static_cast<double>(points_.size());
    // With 5 points, u = 0.5 gives legs 2.5: leg 2, halfway from points_[1] to points_[2]. At u =
    // 1 the min keeps leg at 4, and f becomes 1.
    size_t leg = std::min(points_.size() - 1, static_cast<size_t>(legs));
    float f = static_cast<float>(legs - static_cast<double>(leg));
    Vec3 a = leg == 0 ? Vec3() : points_[leg - 1];
    offset = Lerp(a, points_[leg], f);
  }
  Vec3 v = origin_ + offset;
  if (snapping_) v = SnapValue(v);
  if (setter_) setter_(v);
}

}  // namespace engine
