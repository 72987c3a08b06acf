#pragma once
#include <functional>

#include "engine/math/vec.hpp"
#include "engine/tween/tween_core.hpp"

namespace engine {

// A jump to a position: the whole path is eased as one (progress clamped to 0..1); along it
// the position moves in a straight line from the start to the end while the height rises
// by `power` and falls back once per hop (each half hop OutQuad, so each hop is a parabola).
class JumpTween final : public TweenCore {
 public:
  JumpTween(TweenRunner& runner, Ease ease, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
            float power, int jumps, double duration);

  void SetSnapping(bool snapping) { snapping_ = snapping; }
  // The position at eased progress `s` (0..1) of a jump from `from`.
  static Vec3 PathAt(Vec3 from, Vec3 to, float power, int jumps, float s);

 protected:
  void Startup() override;
  void Apply(double position) override;

 private:
  std::function<Vec3()> getter_;
  std::function<void(Vec3)> setter_;
  Vec3 from_, to_;
  float power_;
  int jumps_;
  bool snapping_ = false;
};

}  // namespace engine
