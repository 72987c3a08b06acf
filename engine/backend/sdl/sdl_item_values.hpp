/*
 * Converts float colours to rounded bytes but leaves rectangles in floats, so rounding to whole
 * pixels is the caller's.
 */
#pragma once
// A draw item's values as SDL takes them.
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/draw_item.hpp"

namespace engine::sdl_item {

// Clamped before scaling, so an out-of-range value saturates instead of wrapping: 1.5 gives 255,
// and 0.5 gives 127.5, rounded to 128.
inline Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
inline SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
inline SDL_FRect ToSdl(Rect r) { return {r.x, r.y, r.width, r.height}; }
// The painter draws these fills through its shapes, not as rectangle copies.
inline bool IsRadial(FillMethod m) {
  return m == FillMethod::Radial90 || m == FillMethod::Radial180 || m == FillMethod::Radial360;
}

}  // namespace engine::sdl_item
