#pragma once
#include "engine/tween/tween_core.hpp"

namespace engine {

// A tween that only lets time pass: the delayed call (its completion is the call).
class IntervalTween final : public TweenCore {
 public:
  IntervalTween(TweenRunner& runner, double duration) : TweenCore(runner, Ease::Linear, duration) {}

 protected:
  void Apply(double) override {}
};

}  // namespace engine
