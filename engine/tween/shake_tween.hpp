#pragma once
#include <functional>
#include <random>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/tween/tween_core.hpp"

namespace engine {

// A position shake: the value leaves its start for `vibrato` points per second, each point
// roughly opposite the last (turned by up to `randomness` degrees either way), `strength`
// far on each axis (shrinking to nothing when fadeOut), and ends back at the start.
// Points are drawn from the runner's random source when the shake starts.
class ShakeTween final : public TweenCore {
 public:
  ShakeTween(TweenRunner& runner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, double duration,
             Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut);

  // The offsets from the start, the last one zero.
  const std::vector<Vec3>& points() const { return points_; }

 protected:
  void Startup() override;
  void Apply(double position) override;

 private:
  std::function<Vec3()> getter_;
  std::function<void(Vec3)> setter_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool snapping_, fade_out_;
  Vec3 origin_;
  std::vector<Vec3> points_;
};

}  // namespace engine
