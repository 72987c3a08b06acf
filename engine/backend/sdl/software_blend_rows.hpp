#pragma once
// The row walking and the four-pixel loop that the software blends share (software_blend.cpp
// and software_blend_fade.cpp); not for other users.
#include <SDL.h>

#include <cstddef>

#include "engine/backend/sdl/software_blend.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine::blend_rows {

// SDL leaves the unused byte of an RGB888 target (a window's) zero.
inline Uint32 AlphaMask(const SDL_Surface* target) {
  return target->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xff000000u : 0;
}

// The target locked, `row(out, from, x0, x1)` for each of its rows that the picture placed
// at `at` (width x height; `pixels`, `pitch` bytes a row, or none) covers inside `clip`:
// out and from (null without pixels) both indexed by the target's x, x0 <= x < x1. False
// for a target that is not drawable or cannot be locked; true when nothing of it shows.
template <class Row>
bool EachRow(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
             const SDL_Rect& clip, Row row) {
  if (!SoftwareBlend::Drawable(target)) return false;
  SDL_Rect surface{0, 0, target->w, target->h}, picture{at.x, at.y, width, height}, limit{}, in{};
  if (!SDL_IntersectRect(&clip, &surface, &limit) || !SDL_IntersectRect(&picture, &limit, &in)) return true;
  if (SDL_LockSurface(target) != 0) return false;
  auto target_row = [&](int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
  };
  auto source_row = [&](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(y - at.y) * pitch) -
           at.x;
  };
  for (int y = in.y; y < in.y + in.h; ++y)
    row(target_row(y), pixels ? source_row(y) : nullptr, in.x, in.x + in.w);
  SDL_UnlockSurface(target);
  return true;
}

#ifdef __SSE2__
// Four pixels at a time from `x` while four are left before `end`: `blend(s, d)` gets two
// pixels of the source (zero without one) and of the target in 16-bit lanes (blue, green,
// red, alpha) and answers theirs; the result is packed and masked by `keep`. Answers where
// it stopped.
template <class Blend>
int FourAtATime(Uint32* row, const Uint32* from, int x, int end, Uint32 keep_mask, Blend blend) {
  const __m128i zero = _mm_setzero_si128(), keep = _mm_set1_epi32(static_cast<int>(keep_mask));
  for (; x + 4 <= end; x += 4) {
    const __m128i s = from ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)) : zero;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                         blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(out, keep));
  }
  return x;
}
#endif

}  // namespace engine::blend_rows
