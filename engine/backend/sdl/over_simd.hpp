#pragma once
// SoftwareBlend::Over on several pixels at once, the same to the bit: s' * a >> 8 plus
// d * (255 - a) >> 8 per channel in 16-bit lanes, where s' is the source with its alpha
// channel taken as 255; clear pixels keep d and opaque ones take s.
#include <SDL_stdinc.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KIBLO_OVER_AVX2 1
#endif

namespace engine::over_simd {

#ifdef KIBLO_OVER_AVX2
// Whether this processor runs the eight-pixel paths, asked once.
inline bool HasAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2;
}
#endif

#ifdef __SSE2__
// Four pixels.
inline __m128i Over4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128(), alpha_byte = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i all = _mm_set1_epi16(255);
  const __m128i sa = _mm_and_si128(s, alpha_byte);
  const __m128i opaque = _mm_cmpeq_epi32(sa, alpha_byte), clear = _mm_cmpeq_epi32(sa, zero);
  auto half = [&](__m128i s16, __m128i s1, __m128i d16) {  // two pixels, unpacked
    // Each pixel's alpha spread over its four lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i src = _mm_srli_epi16(_mm_mullo_epi16(s1, a), 8);
    const __m128i dst = _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(all, a)), 8);
    return _mm_add_epi16(src, dst);
  };
  const __m128i s1 = _mm_or_si128(s, alpha_byte);
  const __m128i out =
      _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(s1, zero), _mm_unpacklo_epi8(d, zero)),
                       half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(s1, zero), _mm_unpackhi_epi8(d, zero)));
  const __m128i picked = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, picked));
}
// Four pixels `s` each Over the pixel at `out` there: all clear ones leave them, all
// opaque ones replace them without reading them.
inline void BlendInto4(Uint32* out, __m128i s) {
  const __m128i alpha_byte = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i sa = _mm_and_si128(s, alpha_byte);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_setzero_si128())) == 0xffff) return;
  auto* to = reinterpret_cast<__m128i*>(out);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha_byte)) == 0xffff)
    _mm_storeu_si128(to, s);
  else
    _mm_storeu_si128(to, Over4(s, _mm_loadu_si128(to)));
}
#endif

#ifdef KIBLO_OVER_AVX2
// Eight pixels, for processors with AVX2 (unpacking and packing both work within each
// half, so the pixels come out in order).
__attribute__((target("avx2"))) inline __m256i Over8(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256(), alpha_byte = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i all = _mm256_set1_epi16(255);
  const __m256i sa = _mm256_and_si256(s, alpha_byte);
  const __m256i opaque = _mm256_cmpeq_epi32(sa, alpha_byte), clear = _mm256_cmpeq_epi32(sa, zero);
  const __m256i s1 = _mm256_or_si256(s, alpha_byte);
  __m256i halves[2];
  for (int h = 0; h < 2; ++h) {
    const __m256i s16 = h ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
    const __m256i s116 = h ? _mm256_unpackhi_epi8(s1, zero) : _mm256_unpacklo_epi8(s1, zero);
    const __m256i d16 = h ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    halves[h] = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s116, a), 8),
                                 _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(all, a)), 8));
  }
  const __m256i out = _mm256_packus_epi16(halves[0], halves[1]);
  const __m256i picked = _mm256_blendv_epi8(out, s, opaque);
  return _mm256_blendv_epi8(picked, d, clear);
}
// BlendInto4 for eight pixels.
__attribute__((target("avx2"))) inline void BlendInto8(Uint32* out, __m256i s) {
  const __m256i alpha_byte = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i sa = _mm256_and_si256(s, alpha_byte);
  if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, _mm256_setzero_si256()))) == 0xffffffffu) return;
  auto* to = reinterpret_cast<__m256i*>(out);
  if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alpha_byte))) == 0xffffffffu)
    _mm256_storeu_si256(to, s);
  else
    _mm256_storeu_si256(to, Over8(s, _mm256_loadu_si256(to)));
}
#endif

}  // namespace engine::over_simd
