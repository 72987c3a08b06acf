/*
 * Keeps keyframes sorted by time and finds the pair around a moment by binary search, so Evaluate
 * depends on the constructor's sort.
 */
#include "engine/ui/animation_curve.hpp"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The returns above leave t strictly between the first and last key, so the key found has one
  // before it. Keys (0, 0) and (2, 10) at t = 0.5 give 2.5.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.time) / span;
}

}  // namespace engine
