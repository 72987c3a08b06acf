#include "engine/backend/video/yuv_rows.hpp"

#include <emmintrin.h>

namespace engine {
namespace {

// 298 (y - 16) + k1 a + k2 b + 128, >> 8, for four pixels: pairs of 16-bit lanes multiplied
// and summed into 32 bits, as YuvToRgba sums them (none overflows 32 bits).
inline __m128i Scaled(__m128i sum) { return _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32(128)), 8); }
inline __m128i Channel(__m128i pairs, __m128i k) { return Scaled(_mm_madd_epi16(pairs, k)); }
inline __m128i Channel(__m128i pairs, __m128i k, __m128i more, __m128i kMore) {
  return Scaled(_mm_add_epi32(_mm_madd_epi16(pairs, k), _mm_madd_epi16(more, kMore)));
}

}  // namespace

void YuvRowToRgba(const uint8_t* y, const uint8_t* u, const uint8_t* v, int width, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i k16 = _mm_set1_epi16(16), k128 = _mm_set1_epi16(128);
  // Lane pairs (y - 16, e) and (y - 16, d) times these; green adds (e, 0) times the last.
  const __m128i kRed = _mm_set_epi16(409, 298, 409, 298, 409, 298, 409, 298);
  const __m128i kGreen = _mm_set_epi16(-100, 298, -100, 298, -100, 298, -100, 298);
  const __m128i kBlue = _mm_set_epi16(516, 298, 516, 298, 516, 298, 516, 298);
  const __m128i kGreenE = _mm_set_epi16(0, -208, 0, -208, 0, -208, 0, -208);
  const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m128i luma = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + x)), zero), k16);
    int u4, v4;
    __builtin_memcpy(&u4, u + x / 2, 4);
    __builtin_memcpy(&v4, v + x / 2, 4);
    __m128i d = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(u4), zero), k128);
    __m128i e = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v4), zero), k128);
    d = _mm_unpacklo_epi16(d, d);  // one chroma sample for two pixels
    e = _mm_unpacklo_epi16(e, e);
    const __m128i ye0 = _mm_unpacklo_epi16(luma, e), ye1 = _mm_unpackhi_epi16(luma, e);
    const __m128i yd0 = _mm_unpacklo_epi16(luma, d), yd1 = _mm_unpackhi_epi16(luma, d);
    const __m128i e0 = _mm_unpacklo_epi16(e, zero), e1 = _mm_unpackhi_epi16(e, zero);
    // Saturating packs clamp to 0..255, as Clamp does.
    const __m128i r = _mm_packs_epi32(Channel(ye0, kRed), Channel(ye1, kRed));
    const __m128i g = _mm_packs_epi32(Channel(yd0, kGreen, e0, kGreenE), Channel(yd1, kGreen, e1, kGreenE));
    const __m128i b = _mm_packs_epi32(Channel(yd0, kBlue), Channel(yd1, kBlue));
    const __m128i r8 = _mm_packus_epi16(r, r), g8 = _mm_packus_epi16(g, g), b8 = _mm_packus_epi16(b, b);
    const __m128i rg = _mm_unpacklo_epi8(r8, g8), ba = _mm_unpacklo_epi8(b8, opaque);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_unpacklo_epi16(rg, ba));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4 + 16), _mm_unpackhi_epi16(rg, ba));
  }
  for (; x < width; ++x) YuvToRgba(y[x], u[x / 2], v[x / 2], out + x * 4);
}

}  // namespace engine
