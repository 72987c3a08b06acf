/*
 * Writes fills, plain copies and blended or tinted pictures into 32-bit surfaces, one clipped row
 * at a time. Each drawing call hands a row function to blend_rows::EachRow, which calls it with
 * the target row, the source row and the range of columns to write. Within a row the widest vector
 * step available runs first and returns the column where it stopped, then narrower steps and
 * finally a pixel-by-pixel loop finish the rest. The steps must therefore agree to the bit, or a
 * seam would show where one hands over to the next. Blended goes through Over's shifts by 8, while
 * Fill and Tinted divide by 255 exactly.
 */
#include "engine/backend/sdl/software_blend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/backend/sdl/over_simd.hpp"
#include "engine/backend/sdl/software_blend_rows.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
namespace engine {

#ifdef KIBLO_OVER_AVX2
namespace {
// Fill's terms eight pixels at a time, for processors with AVX2: each channel
// d * inva / 255 plus the colour's `plus` (16-bit lanes, blue, green, red, alpha).
__attribute__((target("avx2"))) int FillEight(Uint32* row, int x, int end, unsigned inva, __m128i plus4,
                                              Uint32 keep_mask) {
  const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
  // The four-pixel colour terms are repeated in both 128-bit halves, because the unpacking below
  // also works within each half.
  const __m256i times = _mm256_set1_epi16(static_cast<short>(inva)), plus = _mm256_broadcastsi128_si256(plus4);
  const __m256i keep = _mm256_set1_epi32(static_cast<int>(keep_mask));
  for (; x + 8 <= end; x += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    __m256i halves[2];
    for (int h = 0; h < 2; ++h) {
      // A product is at most 255 * 255 = 65025, and with the rounding terms 65025 + 1 + 254 =
      // 65280, so unsigned 16-bit lanes hold it; shifted down by 8 that gives 255.
      const __m256i v = _mm256_mullo_epi16(h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero), times);
      halves[h] =
          _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, one), _mm256_srli_epi16(v, 8)), 8), plus);
    }
    // Old and new terms add up to at most 255, so the saturating pack never clips. The mask zeroes
    // the top byte for a target without alpha.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_and_si256(_mm256_packus_epi16(halves[0], halves[1]), keep));
  }
  // Up to seven pixels are left; the caller goes on from here.
  return x;
}
}  // namespace
#endif

bool SoftwareBlend::Drawable(const SDL_Surface* target) {
  return target && (target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888);
}

bool SoftwareBlend::Fill(SDL_Surface* target, const SDL_Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  if (!Drawable(target)) return false;
  const Uint32 alpha_mask = blend_rows::AlphaMask(target);
  // The colour is the same everywhere: each channel's result looked up by its old value.
  const unsigned inva = 255u - a;
  auto mul = [](unsigned x, unsigned y) { return x * y / 255u; };
  // The two terms are rounded down separately, as the vector code does. Red 200 at alpha 128 over
  // 100 gives 127 * 100 / 255 = 49 plus 200 * 128 / 255 = 100, so 149; one division of the sum
  // would give 150.
  Uint32 red[256], green[256], blue[256], alpha[256];
  for (unsigned v = 0; v < 256; ++v) {
    red[v] = (mul(inva, v) + mul(r, a)) << 16;
    green[v] = (mul(inva, v) + mul(g, a)) << 8;
    blue[v] = mul(inva, v) + mul(b, a);
    alpha[v] = alpha_mask ? (mul(inva, v) + a) << 24 : 0;
  }
#ifdef __SSE2__
  // x / 255 is exactly (x + 1 + (x >> 8)) >> 8 for every product here (x <= 255 * 255).
  const __m128i one = _mm_set1_epi16(1), times = _mm_set1_epi16(static_cast<short>(inva));
  // Lanes follow the bytes in memory: blue, green, red, alpha, for two pixels. The alpha lane adds
  // plain a, not a product.
  const __m128i plus = _mm_setr_epi16(static_cast<short>(mul(b, a)), static_cast<short>(mul(g, a)),
                                      static_cast<short>(mul(r, a)), static_cast<short>(a), static_cast<short>(mul(b, a)),
                                      static_cast<short>(mul(g, a)), static_cast<short>(mul(r, a)), static_cast<short>(a));
  // A fill has no source picture, so the first argument is ignored.
  auto blend = [&](__m128i, __m128i d) {
    const __m128i x = _mm_mullo_epi16(d, times);
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8), plus);
  };
#endif
#ifdef KIBLO_OVER_AVX2
  const bool avx2 = over_simd::HasAvx2();
#endif
  // With no source pixels to read, the area serves as both the placement and the clip.
  return blend_rows::EachRow(target, {area.x, area.y}, area.w, area.h, nullptr, 0, area, [&](Uint32* row, const Uint32*, int x, int end) {
#ifdef KIBLO_OVER_AVX2
    if (avx2) x = FillEight(row, x, end, inva, plus, alpha_mask | 0x00ffffffu);
#endif
#ifdef __SSE2__
    x = blend_rows::FourAtATime(row, nullptr, x, end, alpha_mask | 0x00ffffffu, blend);
#endif
    for (; x < end; ++x) {
      const Uint32 d = row[x];
      row[x] = alpha[d >> 24] | red[(d >> 16) & 0xff] | green[(d >> 8) & 0xff] | blue[d & 0xff];
    }
  });
}

bool SoftwareBlend::Copied(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                           const SDL_Rect& clip) {
  if (!Drawable(target)) return false;
  const Uint32 alpha_mask = blend_rows::AlphaMask(target);
  return blend_rows::EachRow(target, at, width, height, pixels, pitch, clip, [&](Uint32* row, const Uint32* from, int x, int end) {
    // With an alpha channel in the target the pixels are already in its format and the run is
    // copied whole; otherwise the top byte has to be cleared pixel by pixel.
    if (alpha_mask) {
      std::memcpy(row + x, from + x, static_cast<size_t>(end - x) * 4);
      return;
    }
#ifdef __SSE2__
    x = blend_rows::FourAtATime(row, from, x, end, 0x00ffffffu, [](__m128i s, __m128i) { return s; });
#endif
    for (; x < end; ++x) row[x] = from[x] & 0x00ffffffu;
  });
}

bool SoftwareBlend::Blended(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                            const SDL_Rect& clip) {
  return blend_rows::EachRow(target, at, width, height, pixels, pitch, clip, [](Uint32* row, const Uint32* from, int x, int end) {
    // Both pointers are moved to the run's start, since OverRow counts from 0.
    OverRow(row + x, from + x, end - x);
  });
}

void SoftwareBlend::OverRow(Uint32* row, const Uint32* from, int n) {
  int x = 0;
#ifdef __SSE2__
  for (; x + 4 <= n; x += 4)
    over_simd::BlendInto4(row + x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
#endif
  // Takes the last pixels short of four, or the whole run without SSE2; an n of 0 writes nothing.
  for (; x < n; ++x) row[x] = Over(from[x], row[x]);
}

bool SoftwareBlend::Tinted(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                           const SDL_Rect& clip, SDL_Color tint) {
  if (!Drawable(target)) return false;
  const Uint32 alpha_mask = blend_rows::AlphaMask(target);
  // x / 255 is exactly (x + 1 + (x >> 8)) >> 8 for every product here (x <= 255 * 255).
  auto div = [](unsigned x) { return (x + 1 + (x >> 8)) >> 8; };
#ifdef __SSE2__
  // The tint (alpha's included), then the colour premultiplied by the source alpha (the
  // alpha lane by 255, which keeps it), plus what is under it times 255 - alpha.
  const __m128i one = _mm_set1_epi16(1), all = _mm_set1_epi16(255);
  const __m128i mod = _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a);
  const __m128i alpha_lanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  auto div16 = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
  auto blend = [&](__m128i s, __m128i d) {
    const __m128i m = div16(_mm_mullo_epi16(s, mod));
    // Spreads each pixel's tinted alpha over its four lanes, the first pixel in the low half and
    // the second in the high half.
    __m128i sa = _mm_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3));
    sa = _mm_shufflehi_epi16(sa, _MM_SHUFFLE(3, 3, 3, 3));
    // Without 255 in the alpha lane, alpha would be multiplied by itself.
    const __m128i by = _mm_or_si128(_mm_andnot_si128(alpha_lanes, sa), _mm_and_si128(alpha_lanes, all));
    const __m128i src = div16(_mm_mullo_epi16(m, by));
    return _mm_add_epi16(src, div16(_mm_mullo_epi16(d, _mm_sub_epi16(all, sa))));
  };
#endif
  return blend_rows::EachRow(target, at, width, height, pixels, pitch, clip, [&](Uint32* row, const Uint32* from, int x, int end) {
#ifdef __SSE2__
    x = blend_rows::FourAtATime(row, from, x, end, alpha_mask | 0x00ffffffu, blend);
#endif
    for (; x < end; ++x) {
      const Uint32 s = from[x], d = row[x];
      // The tint is applied and rounded before the premultiplying, and that order shows in the
      // result: channel 200 tinted by 128 gives 100, at source alpha 128 that becomes 50, and over
      // 100 it adds 127 * 100 / 255 = 49, so 99.
      unsigned sr = div(((s >> 16) & 0xff) * tint.r), sg = div(((s >> 8) & 0xff) * tint.g), sb = div((s & 0xff) * tint.b);
      const unsigned sa = div((s >> 24) * tint.a);
      // At 255 the multiplication would change nothing, so skipping it still matches the vector
      // code, which has no such case.
      if (sa < 255) sr = div(sr * sa), sg = div(sg * sa), sb = div(sb * sa);
      const unsigned dr = sr + div((255u - sa) * ((d >> 16) & 0xff)), dg = sg + div((255u - sa) * ((d >> 8) & 0xff));
      const unsigned db = sb + div((255u - sa) * (d & 0xff)), da = sa + div((255u - sa) * (d >> 24));
      // Each source term is at most sa and each target term at most 255 - sa, so no channel
      // carries into the next.
      row[x] = ((da << 24) & alpha_mask) | (dr << 16) | (dg << 8) | db;
    }
  });
}

}  // namespace engine
