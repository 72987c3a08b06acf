#pragma once
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
};

// A value over time given by keyframes (sorted by time), interpolated linearly between
// them; before the first key it holds the first value, after the last the last.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keys);

  float Evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
