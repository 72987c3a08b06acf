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
      : TweenCore(runner, ease, duration), setter_(std::move(setter)), to_(to), getter_(std::move(getter)) {}
  void SetSnapping(bool snapping) { snapping_ = snapping; }
  void SetEndFix(EndFix fix) { end_fix_ = fix; }
  // Sets the value to `from` when the tween starts instead of reading it.
  void SetFrom(T from) { from_ = from, has_from_ = true; }

  void Tick(double dt) override {
    double position;
    if (MoveWithinLoop(dt, position))
      Write(position);
    else
      Advance(dt);
  }

 protected:
  void Startup() override {
    if (!has_from_ && getter_) from_ = getter_();
    if (end_fix_) end_fix_(from_, to_);
  }
  void Apply(double position) override { Write(position); }

 private:
  void Write(double position) {
    T v = position >= Duration() ? to_ : Lerp(from_, to_, Eased(position));
    if (snapping_) v = SnapValue(v);
    if (setter_) setter_(v);
  }

  // Read at every update, so next to the base's fields.
  std::function<void(T)> setter_;
  T from_{}, to_;
  bool snapping_ = false, has_from_ = false;
  std::function<T()> getter_;
  EndFix end_fix_ = nullptr;
};

}  // namespace engine
