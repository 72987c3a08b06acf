#include "engine/backend/sdl/software_blend.hpp"

#include <SDL.h>

#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KIBLO_FADE_AVX2 1
#endif

namespace engine {

#ifdef KIBLO_FADE_AVX2
namespace {
__attribute__((target("avx2"))) inline __m256i Div255(__m256i v) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}
// Faded's terms eight pixels at a time, for processors with AVX2 (the unpacking and the
// packing both work within each half, so the pixels come out in order). Blends the pixels
// from `x` while eight are left before `end`; answers where it stopped.
__attribute__((target("avx2"))) int FadeEight(Uint32* row, const Uint32* from, int x, int end, unsigned m,
                                              Uint32 keep_mask) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  const __m256i times = _mm256_set1_epi16(static_cast<short>(m)), rest = _mm256_set1_epi16(static_cast<short>(255 - m));
  const __m256i alpha_lanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  const __m256i keep = _mm256_set1_epi32(static_cast<int>(keep_mask));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  for (; x + 8 <= end; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    const bool all_opaque =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, opaque), opaque))) == 0xffffffffu;
    __m256i halves[2];
    for (int h = 0; h < 2; ++h) {
      const __m256i sh = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
      const __m256i dh = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
      if (all_opaque) {
        halves[h] = _mm256_add_epi16(Div255(_mm256_mullo_epi16(sh, times)), Div255(_mm256_mullo_epi16(dh, rest)));
      } else {
        const __m256i sa =
            Div255(_mm256_mullo_epi16(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sh, 0xff), 0xff), times));
        __m256i over = Div255(_mm256_mullo_epi16(sh, sa));
        over = _mm256_or_si256(_mm256_andnot_si256(alpha_lanes, over), _mm256_and_si256(alpha_lanes, sa));
        halves[h] = _mm256_add_epi16(over, Div255(_mm256_mullo_epi16(dh, _mm256_sub_epi16(full, sa))));
      }
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x),
                        _mm256_and_si256(_mm256_packus_epi16(halves[0], halves[1]), keep));
  }
  return x;
}
}  // namespace
#endif

bool SoftwareBlend::Drawable(const SDL_Surface* target) {
  return target && (target->format->format == SDL_PIXELFORMAT_ARGB8888 || target->format->format == SDL_PIXELFORMAT_RGB888);
}

bool SoftwareBlend::Fill(SDL_Surface* target, const SDL_Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  if (!Drawable(target)) return false;
  // SDL leaves the unused byte of an RGB888 target (a window's) zero.
  const bool alpha_kept = target->format->format == SDL_PIXELFORMAT_ARGB8888;
  SDL_Rect surface{0, 0, target->w, target->h}, in{};
  if (!SDL_IntersectRect(&area, &surface, &in)) return true;
  if (SDL_LockSurface(target) != 0) return false;
  // The colour is the same everywhere: each channel's result looked up by its old value.
  const unsigned inva = 255u - a;
  auto mul = [](unsigned x, unsigned y) { return x * y / 255u; };
  Uint32 red[256], green[256], blue[256], alpha[256];
  for (unsigned v = 0; v < 256; ++v) {
    red[v] = (mul(inva, v) + mul(r, a)) << 16;
    green[v] = (mul(inva, v) + mul(g, a)) << 8;
    blue[v] = mul(inva, v) + mul(b, a);
    alpha[v] = alpha_kept ? (mul(inva, v) + a) << 24 : 0;
  }
#ifdef __SSE2__
  // Four pixels at a time in 16-bit lanes; x / 255 is exactly (x + 1 + (x >> 8)) >> 8 for
  // every product here (x <= 255 * 255).
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), times = _mm_set1_epi16(static_cast<short>(inva));
  const __m128i plus = _mm_setr_epi16(static_cast<short>(mul(b, a)), static_cast<short>(mul(g, a)),
                                      static_cast<short>(mul(r, a)), static_cast<short>(a), static_cast<short>(mul(b, a)),
                                      static_cast<short>(mul(g, a)), static_cast<short>(mul(r, a)), static_cast<short>(a));
  const __m128i keep = _mm_set1_epi32(alpha_kept ? -1 : 0x00ffffff);
  auto blend = [&](__m128i half) {
    const __m128i x = _mm_mullo_epi16(half, times);
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8), plus);
  };
#endif
  for (int y = in.y; y < in.y + in.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
    int x = in.x;
#ifdef __SSE2__
    for (; x + 4 <= in.x + in.w; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(out, keep));
    }
#endif
    for (; x < in.x + in.w; ++x) {
      const Uint32 d = row[x];
      row[x] = alpha[d >> 24] | red[(d >> 16) & 0xff] | green[(d >> 8) & 0xff] | blue[d & 0xff];
    }
  }
  SDL_UnlockSurface(target);
  return true;
}

bool SoftwareBlend::Faded(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                          const SDL_Rect& clip, Uint8 alpha) {
  if (!Drawable(target)) return false;
  const Uint32 alpha_mask = target->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xff000000u : 0;
  SDL_Rect surface{0, 0, target->w, target->h}, picture{at.x, at.y, width, height}, limit{}, in{};
  if (!SDL_IntersectRect(&clip, &surface, &limit) || !SDL_IntersectRect(&picture, &limit, &in)) return true;
  if (SDL_LockSurface(target) != 0) return false;
  const unsigned m = alpha;
  // An opaque pixel (a video's) gets the same source alpha everywhere: its terms are looked up.
  const unsigned sa_opaque = 255u * m / 255u;
  Uint32 source[256], under[256];
  for (unsigned v = 0; v < 256; ++v) {
    source[v] = sa_opaque < 255 ? v * sa_opaque / 255u : v;
    under[v] = (255u - sa_opaque) * v / 255u;
  }
#ifdef __SSE2__
  // Four pixels at a time in 16-bit lanes, each with its own source alpha: the same terms as
  // below (an opaque pixel's sa is m).
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i times = _mm_set1_epi16(static_cast<short>(m));
  const __m128i alpha_lanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i keep = _mm_set1_epi32(static_cast<int>(alpha_mask | 0x00ffffffu));
  // x / 255 is exactly x * 0x8081 >> 23 for every product here (x <= 255 * 255).
  const __m128i by255 = _mm_set1_epi16(static_cast<short>(0x8081));
  auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7); };
  // Opaque source pixels (a video's) all have sa = m, and their alpha term 255 * m / 255 is m.
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u)), rest = _mm_set1_epi16(static_cast<short>(255 - m));
  auto blend_opaque = [&](__m128i s, __m128i d) {
    return _mm_add_epi16(div255(_mm_mullo_epi16(s, times)), div255(_mm_mullo_epi16(d, rest)));
  };
  auto blend = [&](__m128i s, __m128i d) {
    const __m128i sa = div255(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff), times));
    __m128i over = div255(_mm_mullo_epi16(s, sa));
    over = _mm_or_si128(_mm_andnot_si128(alpha_lanes, over), _mm_and_si128(alpha_lanes, sa));
    return _mm_add_epi16(over, div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, sa))));
  };
#endif
#ifdef KIBLO_FADE_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
  for (int y = in.y; y < in.y + in.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) +
                                                       static_cast<ptrdiff_t>(y - at.y) * pitch) -
                       at.x;
    int x = in.x;
#ifdef KIBLO_FADE_AVX2
    if (avx2) x = FadeEight(row, from, x, in.x + in.w, m, alpha_mask | 0x00ffffffu);
#endif
#ifdef __SSE2__
    for (; x + 4 <= in.x + in.w; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      const bool all_opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xffff;
      const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
      const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
      const __m128i lo = all_opaque ? blend_opaque(sl, dl) : blend(sl, dl);
      const __m128i hi = all_opaque ? blend_opaque(sh, dh) : blend(sh, dh);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(_mm_packus_epi16(lo, hi), keep));
    }
#endif
    for (; x < in.x + in.w; ++x) {
      const Uint32 s = from[x], d = row[x];
      unsigned sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
      unsigned dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
      if ((s >> 24) == 255) {
        dr = source[sr] + under[dr], dg = source[sg] + under[dg], db = source[sb] + under[db];
        da = sa_opaque + under[da];
      } else {
        const unsigned sa = (s >> 24) * m / 255u;
        if (sa < 255) sr = sr * sa / 255u, sg = sg * sa / 255u, sb = sb * sa / 255u;
        dr = sr + (255u - sa) * dr / 255u, dg = sg + (255u - sa) * dg / 255u, db = sb + (255u - sa) * db / 255u;
        da = sa + (255u - sa) * da / 255u;
      }
      row[x] = ((da << 24) & alpha_mask) | (dr << 16) | (dg << 8) | db;
    }
  }
  SDL_UnlockSurface(target);
  return true;
}

}  // namespace engine
