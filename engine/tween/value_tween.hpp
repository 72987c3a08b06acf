#pragma once
#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/vec.hpp"
#include "engine/tween/tween_core.hpp"

namespace engine {

// Rounds every component to a whole number (snapping).
inline float SnapValue(float v) { return std::round(v); }
inline Vec2 SnapValue(Vec2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vec3 SnapValue(Vec3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color SnapValue(Color c) { return c; }

// A tween of one value (float, Vec2, Vec3 or Color) read through a getter when it starts
// and written through a setter at every update.
template <class T>
class ValueTween final : public TweenCore {
 public:
  // Turns the end value into the one actually reached from `from` (e.g. the shortest way round).
  using EndFix = void (*)(const T& from, T& to);

  ValueTween(TweenRunner& runner, Ease ease, std::function<T()> getter, std::function<void(T)> setter, T to,
             double duration)
      : TweenCore(runner, ease),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        to_(to),
        duration_(duration > 0 ? duration : 0) {}

  double Duration() const override { return duration_; }
  void SetSnapping(bool snapping) { snapping_ = snapping; }
  void SetEndFix(EndFix fix) { end_fix_ = fix; }
  // Sets the value to `from` when the tween starts instead of reading it.
  void SetFrom(T from) { from_ = from, has_from_ = true; }

 protected:
  void Startup() override {
    if (!has_from_ && getter_) from_ = getter_();
    if (end_fix_) end_fix_(from_, to_);
  }
  void Apply(double position) override {
    float e = duration_ > 0 ? Evaluate(ease(), static_cast<float>(position / duration_)) : 1.0f;
    T v = e >= 1.0f && position >= duration_ ? to_ : Lerp(from_, to_, e);
    if (snapping_) v = SnapValue(v);
    if (setter_) setter_(v);
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T from_{}, to_;
  double duration_;
  bool snapping_ = false, has_from_ = false;
  EndFix end_fix_ = nullptr;
};

}  // namespace engine
