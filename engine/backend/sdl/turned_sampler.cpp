#include "engine/backend/sdl/turned_sampler.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <utility>

#include "engine/backend/sdl/over_simd.hpp"
#include "engine/backend/sdl/software_blend.hpp"
#include "engine/backend/sdl/visible_rows.hpp"

namespace engine {

namespace {
// How many rows further down the source is asked for ahead of its use.
constexpr int kRowsAhead = 2;

// Narrows [lo, hi) to about where 0 <= a + b * x < limit.
void Span(int64_t a, int64_t b, int64_t limit, int& lo, int& hi) {
  if (b == 0) {
    if (a < 0 || a >= limit) hi = lo;
    return;
  }
  double x0 = static_cast<double>(-a) / static_cast<double>(b);
  double x1 = static_cast<double>(limit - 1 - a) / static_cast<double>(b);
  if (b < 0) std::swap(x0, x1);
  lo = std::max(lo, static_cast<int>(std::max(-1.0e9, std::ceil(x0))));
  hi = std::min(hi, static_cast<int>(std::min(1.0e9, std::floor(x1) + 1)));
  if (hi < lo) hi = lo;
}

// ceil(n / d), d != 0, exactly: a division in doubles (far cheaper than one in integers),
// then put right by a step or so.
inline int64_t CeilDiv(int64_t n, int64_t d) {
  int64_t q = static_cast<int64_t>(std::ceil(static_cast<double>(n) / static_cast<double>(d)));
  if (d > 0) {
    while (q * d < n) ++q;
    while ((q - 1) * d >= n) --q;
  } else {
    while (q * d > n) ++q;
    while ((q - 1) * d <= n) --q;
  }
  return q;
}
inline int64_t FloorDiv(int64_t n, int64_t d) { return -CeilDiv(-n, d); }

// Where source pixel (u >> 16, v >> 16) of the upright source rectangle (w x h from `base`),
// mirrored as asked, lies from `base`.
inline ptrdiff_t Offset(int64_t u, int64_t v, int pitch, int w, int h, bool flip_x, bool flip_y) {
  int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
  if (flip_x) ix = w - 1 - ix;
  if (flip_y) iy = h - 1 - iy;
  return static_cast<ptrdiff_t>(iy) * pitch + ix * 4;
}

// A turned row crosses many source rows, which the processor cannot guess: the source line
// of the pixel `ahead` (u, v further on at the same x) is asked for meanwhile.
inline void PrefetchAhead(const Uint8* base, int pitch, int64_t u, int64_t v, int64_t ahead_u, int64_t ahead_v, int w,
                          int h, bool flip_x, bool flip_y) {
  const int64_t au = std::clamp<int64_t>(u + ahead_u, 0, (static_cast<int64_t>(w) << 16) - 1);
  const int64_t av = std::clamp<int64_t>(v + ahead_v, 0, (static_cast<int64_t>(h) << 16) - 1);
  __builtin_prefetch(base + Offset(au, av, pitch, w, h, flip_x, flip_y));
}

#ifdef KIBLO_OVER_AVX2
// Eight pixels at a time from `x` while eight are left before `end`, gathered from the
// source (16.16 positions from u, v at x by du, dv; each one inside it, so that 32 bits
// hold them exactly) and blended onto `row`. Answers where it stopped.
__attribute__((target("avx2"))) int BlendEight(const Uint8* base, int pitch, Uint32* row, int x, int end, int64_t u,
                                               int64_t v, int64_t du, int64_t dv, int64_t ahead_u, int64_t ahead_v,
                                               int w, int h, bool flip_x, bool flip_y) {
  // Positions wrap modulo 2^32 on the way, but every one used lies inside the source.
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(du))));
  __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                _mm256_mullo_epi32(steps, _mm256_set1_epi32(static_cast<int>(dv))));
  const __m256i du8 = _mm256_set1_epi32(static_cast<int>(du * 8)), dv8 = _mm256_set1_epi32(static_cast<int>(dv * 8));
  const __m256i pitches = _mm256_set1_epi32(pitch), last_x = _mm256_set1_epi32(w - 1), last_y = _mm256_set1_epi32(h - 1);
  for (; x + 8 <= end; x += 8, u += du * 8, v += dv * 8) {
    PrefetchAhead(base, pitch, u, v, ahead_u, ahead_v, w, h, flip_x, flip_y);
    __m256i ix = _mm256_srai_epi32(uu, 16), iy = _mm256_srai_epi32(vv, 16);
    if (flip_x) ix = _mm256_sub_epi32(last_x, ix);
    if (flip_y) iy = _mm256_sub_epi32(last_y, iy);
    const __m256i offsets = _mm256_add_epi32(_mm256_mullo_epi32(iy, pitches), _mm256_slli_epi32(ix, 2));
    uu = _mm256_add_epi32(uu, du8), vv = _mm256_add_epi32(vv, dv8);
    over_simd::BlendInto8(row + x, _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), offsets, 1));
  }
  return x;
}
#endif
}  // namespace

TurnedSampler::TurnedSampler(const SdlTransformCache::Shape& s, const void* pixels, int pitch, int width, int height,
                             const VisibleRows* visible)
    : pitch_(pitch), src_(s.source), flipX_(s.flipX), flipY_(s.flipY), width_(width), visible_(visible) {
  base_ = static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(src_.y) * pitch_ + src_.x * 4;
  const double a = s.angle / 100.0 * M_PI / 180.0;
  c_ = std::cos(a), sn_ = std::sin(a);
  cx_ = width / 2.0, cy_ = height / 2.0;
  hw_ = s.width / 2.0, hh_ = s.height / 2.0;
  sx_ = static_cast<double>(src_.w) / s.width, sy_ = static_cast<double>(src_.h) / s.height;
  du_ = std::llround(c_ * sx_ * 65536), dv_ = std::llround(-sn_ * sy_ * 65536);
  limitU_ = static_cast<int64_t>(src_.w) << 16, limitV_ = static_cast<int64_t>(src_.h) << 16;
  aheadU_ = std::llround(kRowsAhead * sn_ * sx_ * 65536), aheadV_ = std::llround(kRowsAhead * c_ * sy_ * 65536);
  // Gathered positions and offsets are 32 bits wide.
  gather_ = limitU_ < (int64_t{1} << 31) && limitV_ < (int64_t{1} << 31) &&
            static_cast<int64_t>(src_.h) * pitch_ < (int64_t{1} << 31) && pitch_ > 0;
}

void TurnedSampler::Row(int y, int64_t& u, int64_t& v, int& lo, int& hi) const {
  const double dy = y + 0.5 - cy_, dx = 0.5 - cx_;
  u = std::llround((dx * c_ + dy * sn_ + hw_) * sx_ * 65536);
  v = std::llround((-dx * sn_ + dy * c_ + hh_) * sy_ * 65536);
  // Solved for, then trimmed to the exact test.
  lo = 0, hi = width_;
  Span(u, du_, limitU_, lo, hi);
  Span(v, dv_, limitV_, lo, hi);
  auto inside = [&](int x) {
    const int64_t ux = u + du_ * x, vx = v + dv_ * x;
    return ux >= 0 && vx >= 0 && ux < limitU_ && vx < limitV_;
  };
  while (lo < hi && !inside(lo)) ++lo;
  while (lo < hi && !inside(hi - 1)) --hi;
  if (lo < hi) {
    while (lo > 0 && inside(lo - 1)) --lo;
    while (hi < width_ && inside(hi)) ++hi;
  }
}

void TurnedSampler::Narrow(int64_t u, int64_t v, int& lo, int& hi) const {
  int rowA = static_cast<int>((v + dv_ * lo) >> 16), rowB = static_cast<int>((v + dv_ * (hi - 1)) >> 16);
  if (rowA > rowB) std::swap(rowA, rowB);
  rowA = std::max(rowA, 0), rowB = std::min(rowB, src_.h - 1);
  // The rows as they lie in the picture, and the run they hold in its columns as sampled.
  int top = src_.y + (flipY_ ? src_.h - 1 - rowB : rowA), bottom = src_.y + (flipY_ ? src_.h - 1 - rowA : rowB);
  if (top < 0 || bottom >= visible_->height() || top > bottom) return;  // not the picture it describes: left whole
  int from = 0, to = 0;
  visible_->Union(top, bottom, from, to);
  from = std::max(from - src_.x, 0), to = std::min(to - src_.x, src_.w);
  if (flipX_) std::tie(from, to) = std::make_pair(src_.w - to, src_.w - from);
  if (from >= to) {
    hi = lo;
    return;
  }
  // Exactly the x with from <= (u + du x) >> 16 < to.
  const int64_t low = static_cast<int64_t>(from) << 16, high = (static_cast<int64_t>(to) << 16) - 1;
  if (du_ == 0) {
    if (u < low || u > high) hi = lo;
    return;
  }
  const int64_t x0 = du_ > 0 ? CeilDiv(low - u, du_) : CeilDiv(high - u, du_);
  const int64_t x1 = (du_ > 0 ? FloorDiv(high - u, du_) : FloorDiv(low - u, du_)) + 1;
  lo = static_cast<int>(std::max<int64_t>(lo, x0));
  hi = static_cast<int>(std::min<int64_t>(hi, x1));
  if (hi < lo) hi = lo;
}

const Uint32* TurnedSampler::Address(int64_t u, int64_t v) const {
  return reinterpret_cast<const Uint32*>(base_ + Offset(u, v, pitch_, src_.w, src_.h, flipX_, flipY_));
}

void TurnedSampler::Copy(int y, Uint32* row) const {
  int64_t u = 0, v = 0;
  int lo = 0, hi = 0;
  Row(y, u, v, lo, hi);
  std::fill(row, row + width_, Uint32{0});
  u += du_ * lo, v += dv_ * lo;
  for (int x = lo; x < hi; ++x, u += du_, v += dv_) row[x] = *Address(u, v);
}

void TurnedSampler::Blend(int y, Uint32* row, int from, int to) const {
  int64_t u = 0, v = 0;
  int lo = 0, hi = 0;
  Row(y, u, v, lo, hi);
  lo = std::max(lo, from), hi = std::min(hi, to);
  if (visible_ && lo < hi) Narrow(u, v, lo, hi);
  if (lo >= hi) return;
  u += du_ * lo, v += dv_ * lo;
  int x = lo;
#ifdef KIBLO_OVER_AVX2
  const bool avx2 = over_simd::HasAvx2();
  if (avx2 && gather_) {
    const int stop = BlendEight(base_, pitch_, row, x, hi, u, v, du_, dv_, aheadU_, aheadV_, src_.w, src_.h, flipX_, flipY_);
    u += du_ * (stop - x), v += dv_ * (stop - x), x = stop;
  }
#endif
#ifdef __SSE2__
  for (; x + 4 <= hi; x += 4) {
    PrefetchAhead(base_, pitch_, u, v, aheadU_, aheadV_, src_.w, src_.h, flipX_, flipY_);
    Uint32 p[4];
    for (int k = 0; k < 4; ++k, u += du_, v += dv_) p[k] = *Address(u, v);
    over_simd::BlendInto4(row + x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
#endif
  for (; x < hi; ++x, u += du_, v += dv_) row[x] = SoftwareBlend::Over(*Address(u, v), row[x]);
}

}  // namespace engine
