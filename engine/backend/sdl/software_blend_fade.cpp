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

// The fades: a picture (the intro video) blended at one alpha over what is there, or over a
// picture under it in the same pass.
namespace engine {

namespace {
// For opaque source pixels Faded's terms are c * k / 255 with k = alpha or 255 - alpha,
// which for every c <= 255 is exactly c * ceil(k * 65536 / 255) >> 16 (the rounding up adds
// less than 1 / 255, and c * k / 255 is a whole number plus at most 254 / 255): one
// multiplication per term, on the even and the odd bytes where they are. While neither k
// is 0 (the factor would not fit in 16 bits).
[[maybe_unused]] unsigned HighFactor(unsigned k) { return (k * 65536u + 254u) / 255u; }
}  // namespace

#ifdef KIBLO_OVER_AVX2
namespace {
__attribute__((target("avx2"))) inline __m256i Div255(__m256i v) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}
// Faded's terms eight pixels at a time, for processors with AVX2 (the unpacking and the
// packing both work within each half, so the pixels come out in order): `from` over
// `under` into `row`. Blends the pixels from `x` while eight are left before `end`;
// answers where it stopped.
__attribute__((target("avx2"))) int FadeEight(Uint32* row, const Uint32* from, const Uint32* under, int x, int end,
                                              unsigned m, Uint32 keep_mask) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
  const __m256i times = _mm256_set1_epi16(static_cast<short>(m)), rest = _mm256_set1_epi16(static_cast<short>(255 - m));
  const __m256i alpha_lanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  const __m256i keep = _mm256_set1_epi32(static_cast<int>(keep_mask));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  // See HighFactor.
  const bool by_high = m > 0 && m < 255;
  const __m256i times_high = _mm256_set1_epi16(static_cast<short>(by_high ? HighFactor(m) : 0));
  const __m256i rest_high = _mm256_set1_epi16(static_cast<short>(by_high ? HighFactor(255 - m) : 0));
  const __m256i low_bytes = _mm256_set1_epi16(0x00ff);
  for (; x + 8 <= end; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + x));
    const bool all_opaque =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, opaque), opaque))) == 0xffffffffu;
    if (all_opaque && by_high) {
      const __m256i even = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_and_si256(s, low_bytes), times_high),
                                            _mm256_mulhi_epu16(_mm256_and_si256(d, low_bytes), rest_high));
      const __m256i odd = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_srli_epi16(s, 8), times_high),
                                           _mm256_mulhi_epu16(_mm256_srli_epi16(d, 8), rest_high));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x),
                          _mm256_and_si256(_mm256_or_si256(even, _mm256_slli_epi16(odd, 8)), keep));
      continue;
    }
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

namespace {
// Faded's blend of a row at `alpha`: from[x] over under[x] into row[x] for x0 <= x < end
// (the three indexed alike; `under` may be `row`).
class FadeRow {
 public:
  FadeRow(Uint8 alpha, Uint32 keep_mask)
      : m_(alpha), keep_(keep_mask), sa_opaque_(255u * m_ / 255u), by_high_(m_ > 0 && m_ < 255) {
    // An opaque pixel (a video's) gets the same source alpha everywhere: its terms are looked up.
    for (unsigned v = 0; v < 256; ++v) {
      source_[v] = sa_opaque_ < 255 ? v * sa_opaque_ / 255u : v;
      under_[v] = (255u - sa_opaque_) * v / 255u;
    }
  }

  void operator()(Uint32* row, const Uint32* from, const Uint32* under, int x, int end) const {
#ifdef KIBLO_OVER_AVX2
    if (avx2_) x = FadeEight(row, from, under, x, end, m_, keep_);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), keep = _mm_set1_epi32(static_cast<int>(keep_));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u)), low_bytes = _mm_set1_epi16(0x00ff);
    const __m128i times_high = _mm_set1_epi16(static_cast<short>(by_high_ ? HighFactor(m_) : 0));
    const __m128i rest_high = _mm_set1_epi16(static_cast<short>(by_high_ ? HighFactor(255 - m_) : 0));
    for (; x + 4 <= end; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
      __m128i out;
      if (by_high_ && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xffff) {
        const __m128i even = _mm_add_epi16(_mm_mulhi_epu16(_mm_and_si128(s, low_bytes), times_high),
                                           _mm_mulhi_epu16(_mm_and_si128(d, low_bytes), rest_high));
        const __m128i odd = _mm_add_epi16(_mm_mulhi_epu16(_mm_srli_epi16(s, 8), times_high),
                                          _mm_mulhi_epu16(_mm_srli_epi16(d, 8), rest_high));
        out = _mm_or_si128(even, _mm_slli_epi16(odd, 8));
      } else {
        out = _mm_packus_epi16(Blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                               Blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(out, keep));
    }
#endif
    for (; x < end; ++x) {
      const Uint32 s = from[x], d = under[x];
      unsigned sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
      unsigned dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
      if ((s >> 24) == 255) {
        dr = source_[sr] + under_[dr], dg = source_[sg] + under_[dg], db = source_[sb] + under_[db];
        da = sa_opaque_ + under_[da];
      } else {
        const unsigned sa = (s >> 24) * m_ / 255u;
        if (sa < 255) sr = sr * sa / 255u, sg = sg * sa / 255u, sb = sb * sa / 255u;
        dr = sr + (255u - sa) * dr / 255u, dg = sg + (255u - sa) * dg / 255u, db = sb + (255u - sa) * db / 255u;
        da = sa + (255u - sa) * da / 255u;
      }
      row[x] = ((da << 24) & keep_) | (dr << 16) | (dg << 8) | db;
    }
  }

 private:
#ifdef __SSE2__
  // Each pixel with its own source alpha: the same terms as the scalar ones. Opaque source
  // pixels (a video's) all have sa = m, and their alpha term 255 * m / 255 is m: cheaper, the same.
  __m128i Blend(__m128i s, __m128i d) const {
    const __m128i full = _mm_set1_epi16(255), times = _mm_set1_epi16(static_cast<short>(m_));
    const __m128i alpha_lanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    // x / 255 is exactly x * 0x8081 >> 23 for every product here (x <= 255 * 255).
    const __m128i by255 = _mm_set1_epi16(static_cast<short>(0x8081));
    auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7); };
    const __m128i rest = _mm_set1_epi16(static_cast<short>(255 - m_)), opaque = _mm_andnot_si128(alpha_lanes, full);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(s, opaque), full)) == 0xffff)
      return _mm_add_epi16(div255(_mm_mullo_epi16(s, times)), div255(_mm_mullo_epi16(d, rest)));
    const __m128i sa = div255(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff), times));
    __m128i over = div255(_mm_mullo_epi16(s, sa));
    over = _mm_or_si128(_mm_andnot_si128(alpha_lanes, over), _mm_and_si128(alpha_lanes, sa));
    return _mm_add_epi16(over, div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, sa))));
  }
#endif

  unsigned m_;
  Uint32 keep_;
  unsigned sa_opaque_;
  bool by_high_;  // see HighFactor
  Uint32 source_[256], under_[256];
#ifdef KIBLO_OVER_AVX2
  bool avx2_ = over_simd::HasAvx2();
#endif
};
}  // namespace

bool SoftwareBlend::Faded(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                          const SDL_Rect& clip, Uint8 alpha) {
  if (!Drawable(target)) return false;
  const FadeRow fade(alpha, blend_rows::AlphaMask(target) | 0x00ffffffu);
  return blend_rows::EachRow(target, at, width, height, pixels, pitch, clip, [&](Uint32* row, const Uint32* from, int x, int end) {
    fade(row, from, row, x, end);
  });
}

bool SoftwareBlend::FadedOver(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                              const Under& under, const SDL_Rect& clip, Uint8 alpha) {
  if (!Drawable(target)) return false;
  SDL_Rect surface{0, 0, target->w, target->h}, limit{};
  if (!SDL_IntersectRect(&clip, &surface, &limit)) return true;
  const SDL_Rect& place = under.place;
  if (limit.x < place.x || limit.y < place.y || limit.x + limit.w > place.x + place.w ||
      limit.y + limit.h > place.y + place.h)
    return false;
  if (SDL_LockSurface(target) != 0) return false;
  const Uint32 keep = blend_rows::AlphaMask(target) | 0x00ffffffu;
  const FadeRow fade(alpha, keep);
  // Copied's row: SDL leaves a window's unused byte zero.
  auto copy = [&](Uint32* row, const Uint32* from, int x, int end) {
    if (x >= end) return;
    if (keep == 0xffffffffu) {
      std::memcpy(row + x, from + x, static_cast<size_t>(end - x) * 4);
      return;
    }
#ifdef __SSE2__
    x = blend_rows::FourAtATime(row, from, x, end, keep, [](__m128i s, __m128i) { return s; });
#endif
    for (; x < end; ++x) row[x] = from[x] & keep;
  };
  // The faded picture's columns inside the limit.
  const int fx0 = std::max(limit.x, at.x), fx1 = std::min(limit.x + limit.w, at.x + width);
  for (int y = limit.y; y < limit.y + limit.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
    const auto* below = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(under.pixels) +
                                                        static_cast<ptrdiff_t>(y - place.y) * under.pitch) -
                        place.x;
    const int x1 = limit.x + limit.w;
    if (y < at.y || y >= at.y + height || fx0 >= fx1) {
      copy(row, below, limit.x, x1);
      continue;
    }
    const auto* from =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(y - at.y) * pitch) - at.x;
    copy(row, below, limit.x, fx0);
    fade(row, from, below, fx0, fx1);
    copy(row, below, fx1, x1);
  }
  SDL_UnlockSurface(target);
  return true;
}

bool SoftwareBlend::FadedStretched(SDL_Surface* target, const SDL_Rect& where, int width, int height,
                                   const void* pixels, int pitch, const SDL_Rect& clip, Uint8 alpha,
                                   SDL_Surface*& scratch, const Under* under) {
  if (!Drawable(target) || where.w <= 0 || where.h <= 0) return false;
  SDL_Rect surface{0, 0, target->w, target->h}, limit{};
  if (!SDL_IntersectRect(&clip, &surface, &limit) || where.x < limit.x || where.y < limit.y ||
      where.x + where.w > limit.x + limit.w || where.y + where.h > limit.y + limit.h)
    return false;
  if (scratch && (scratch->w != where.w || scratch->h != where.h)) {
    SDL_FreeSurface(scratch);
    scratch = nullptr;
  }
  if (!scratch) scratch = SDL_CreateRGBSurfaceWithFormat(0, where.w, where.h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), width, height, 32, pitch,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!scratch || !from) {
    if (from) SDL_FreeSurface(from);
    return false;
  }
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_Rect whole{0, 0, where.w, where.h};
  const bool stretched = SDL_BlitScaled(from, nullptr, scratch, &whole) == 0;
  SDL_FreeSurface(from);
  if (!stretched) return false;
  const SDL_Point at{where.x, where.y};
  return under ? FadedOver(target, at, where.w, where.h, scratch->pixels, scratch->pitch, *under, clip, alpha)
               : Faded(target, at, where.w, where.h, scratch->pixels, scratch->pitch, clip, alpha);
}

}  // namespace engine
