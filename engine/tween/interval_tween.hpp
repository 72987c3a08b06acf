#pragma once
#include "engine/tween/tween_core.hpp"

namespace engine {

// A tween that only lets time pass: the delayed call (its completion is the call).
class IntervalTween final : public TweenCore {
 public:
  IntervalTween(TweenRunner& runner, double duration)
      : TweenCore(runner, Ease::Linear), duration_(duration > 0 ? duration : 0) {}
  double Duration() const override { return duration_; }

 protected:
  void Apply(double) override {}

 private:
  double duration_;
};

}  // namespace engine
