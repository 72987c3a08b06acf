#include "engine/backend/sdl/turned_sampler.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/backend/sdl/software_blend.hpp"

namespace engine {

namespace {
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

// `n` source pixels along a row (16.16 positions from u, v by du, dv; upright source, not
// mirrored) blended onto `out`: clear ones skipped, opaque ones stored.
// A turned row crosses many source rows, which the processor cannot guess: the source
// lines of the row `ahead` (u, v further on at the same x; w x h source pixels) are asked
// for meanwhile, one every few pixels.
void BlendRow(const Uint8* base, int pitch, Uint32* out, int n, int64_t u, int64_t v, int64_t du, int64_t dv,
              int64_t ahead_u, int64_t ahead_v, int w, int h) {
  for (int x = 0; x < n; ++x, u += du, v += dv) {
    if ((x & 3) == 0) {
      const int ax = std::clamp(static_cast<int>((u + ahead_u) >> 16), 0, w - 1);
      const int ay = std::clamp(static_cast<int>((v + ahead_v) >> 16), 0, h - 1);
      __builtin_prefetch(base + static_cast<ptrdiff_t>(ay) * pitch + ax * 4);
    }
    const Uint32 p = *(reinterpret_cast<const Uint32*>(base + static_cast<ptrdiff_t>(v >> 16) * pitch) + (u >> 16));
    const Uint32 a = p >> 24;
    if (a == 255)
      out[x] = p;
    else if (a != 0)
      out[x] = SoftwareBlend::Over(p, out[x]);
  }
}
}  // namespace

TurnedSampler::TurnedSampler(const SdlTransformCache::Shape& s, const void* pixels, int pitch, int width, int height)
    : pitch_(pitch), src_(s.source), flipX_(s.flipX), flipY_(s.flipY), width_(width) {
  base_ = static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(src_.y) * pitch_ + src_.x * 4;
  const double a = s.angle / 100.0 * M_PI / 180.0;
  c_ = std::cos(a), sn_ = std::sin(a);
  cx_ = width / 2.0, cy_ = height / 2.0;
  hw_ = s.width / 2.0, hh_ = s.height / 2.0;
  sx_ = static_cast<double>(src_.w) / s.width, sy_ = static_cast<double>(src_.h) / s.height;
  du_ = std::llround(c_ * sx_ * 65536), dv_ = std::llround(-sn_ * sy_ * 65536);
  limitU_ = static_cast<int64_t>(src_.w) << 16, limitV_ = static_cast<int64_t>(src_.h) << 16;
  aheadU_ = std::llround(2 * sn_ * sx_ * 65536), aheadV_ = std::llround(2 * c_ * sy_ * 65536);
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

const Uint32* TurnedSampler::Address(int64_t u, int64_t v) const {
  int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
  if (flipX_) ix = src_.w - 1 - ix;
  if (flipY_) iy = src_.h - 1 - iy;
  return reinterpret_cast<const Uint32*>(base_ + static_cast<ptrdiff_t>(iy) * pitch_) + ix;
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
  if (lo >= hi) return;
  u += du_ * lo, v += dv_ * lo;
  if (flipX_ || flipY_)
    for (int x = lo; x < hi; ++x, u += du_, v += dv_) row[x] = SoftwareBlend::Over(*Address(u, v), row[x]);
  else
    BlendRow(base_, pitch_, row + lo, hi - lo, u, v, du_, dv_, aheadU_, aheadV_, src_.w, src_.h);
}

}  // namespace engine
