#include "engine/ui/image_fill.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Sweep angle from direction `start` to `d`, in the wanted turning sense, in [0, 2 pi).
float Sweep(Vec2 start, Vec2 d, bool clockwise) {
  float cross = start.x * d.y - start.y * d.x;  // > 0: d is counter-clockwise of start
  float dot = start.x * d.x + start.y * d.y;
  float a = std::atan2(clockwise ? -cross : cross, dot);
  if (a < 0) a += 2 * kPi;
  return a;
}

bool RadialCovers(Vec2 d, Vec2 clockwise_start, bool clockwise, float amount, float full_angle) {
  if (d.x == 0 && d.y == 0) return amount > 0;
  // A full turn starts from the same side either way; the quarter and half fans start
  // counter-clockwise from the far edge of the fan.
  Vec2 start = clockwise_start;
  if (!clockwise && full_angle < 2 * kPi) {
    // Rotating the clockwise start by the fan's full angle clockwise gives that edge.
    float c = std::cos(full_angle), s = std::sin(full_angle);
    start = {clockwise_start.x * c + clockwise_start.y * s, -clockwise_start.x * s + clockwise_start.y * c};
  }
  float a = Sweep(start, d, clockwise);
  if (a > full_angle + 1e-5f) return false;  // outside the fan (can only happen at its edges)
  return a <= amount * full_angle + 1e-6f;
}
}  // namespace

bool ImageFill::Covers(Vec2 f) const {
  float a = std::clamp(amount, 0.0f, 1.0f);
  int o = ((origin % 4) + 4) % 4;
  switch (method) {
    case FillMethod::None:
      return true;
    case FillMethod::Horizontal:
      return o % 2 == 0 ? f.x <= a : f.x >= 1 - a;
    case FillMethod::Vertical:
      return o % 2 == 0 ? f.y <= a : f.y >= 1 - a;
    case FillMethod::Radial90: {
      static constexpr Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static constexpr Vec2 starts[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      return RadialCovers(f - corners[o], starts[o], clockwise, a, kPi / 2);
    }
    case FillMethod::Radial180: {
      // Each half of the picture is a unit square of the fan, as with the quarter fill.
      static constexpr Vec2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static constexpr Vec2 starts[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
      Vec2 d = f - centres[o];
      if (o % 2 == 0) d.x *= 2;
      else d.y *= 2;
      return RadialCovers(d, starts[o], clockwise, a, kPi);
    }
    case FillMethod::Radial360: {
      static constexpr Vec2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      return RadialCovers(f - Vec2{0.5f, 0.5f}, starts[o], clockwise, a, 2 * kPi);
    }
  }
  return true;
}

}  // namespace engine
