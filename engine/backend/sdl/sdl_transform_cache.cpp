#include "engine/backend/sdl/sdl_transform_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/software_blend.hpp"

namespace engine {

SdlTransformCache::~SdlTransformCache() {
  for (auto& [shape, e] : copies_)
    if (e.copy.texture) SDL_DestroyTexture(e.copy.texture);
  for (auto& [shape, trial] : trials_)
    if (trial.copy.texture) SDL_DestroyTexture(trial.copy.texture);
}

SdlTransformCache::Copy SdlTransformCache::Bounds(const Shape& s) {
  double a = s.angle / 100.0 * M_PI / 180.0;
  double c = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
  Copy copy;
  copy.width = static_cast<int>(std::ceil(s.width * c + s.height * sn));
  copy.height = static_cast<int>(std::ceil(s.width * sn + s.height * c));
  if (copy.width <= 0 || copy.height <= 0 || copy.width > 8192 || copy.height > 8192) return {};
  copy.part = {0, 0, copy.width, copy.height};
  return copy;
}

size_t SdlTransformCache::Budget(int screenWidth, int screenHeight) {
  const size_t screen = static_cast<size_t>(std::max(0, screenWidth)) * static_cast<size_t>(std::max(0, screenHeight)) * 4;
  return std::max(kBudgetBytes, kBudgetScreens * screen);
}

size_t SdlTransformCache::LargeBytes(int screenWidth, int screenHeight) {
  const size_t screen = static_cast<size_t>(std::max(0, screenWidth)) * static_cast<size_t>(std::max(0, screenHeight)) * 4;
  return std::max(kLargeBytes, screen / kLargeScreenShare);
}

size_t SdlTransformCache::Large() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  return LargeBytes(w, h);
}

bool SdlTransformCache::MakeRoom(size_t bytes) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  const size_t budget = Budget(w, h);
  if (bytes > budget) return false;
  while (bytes_ + bytes > budget) {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
      if (it->second.copy.texture && (oldest == copies_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == copies_.end() || oldest->second.lastUsed + 1 >= frame_) return false;  // all still on the screen
    SDL_DestroyTexture(oldest->second.copy.texture);
    bytes_ -= Bytes(oldest->second.copy);
    copies_.erase(oldest);
  }
  return true;
}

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
}  // namespace

// Nearest-pixel sampling of a turned, scaled, mirrored picture, row by row of its copy.
// Each copy pixel's centre turned back by the angle lands in the upright destination
// rectangle (width x height about the copy's centre), which maps onto the source rectangle.
struct SdlTransformCache::Sampler {
  const Uint8* base = nullptr;  // the source rectangle's top-left pixel
  int pitch = 0;
  SDL_Rect src{};
  bool flipX = false, flipY = false;
  double c = 1, sn = 0, cx = 0, cy = 0, hw = 0, hh = 0, sx = 1, sy = 1;
  int64_t du = 0, dv = 0, limitU = 0, limitV = 0;
  int width = 0;  // of the copy

  Sampler(const Shape& s, const void* pixels, int sourcePitch, const Copy& copy)
      : pitch(sourcePitch), src(s.source), flipX(s.flipX), flipY(s.flipY), width(copy.width) {
    base = static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(src.y) * pitch + src.x * 4;
    const double a = s.angle / 100.0 * M_PI / 180.0;
    c = std::cos(a), sn = std::sin(a);
    cx = copy.width / 2.0, cy = copy.height / 2.0;
    hw = s.width / 2.0, hh = s.height / 2.0;
    sx = static_cast<double>(src.w) / s.width, sy = static_cast<double>(src.h) / s.height;
    // Along a row the source position moves by a fixed step: source pixels, 16.16 fixed point.
    du = std::llround(c * sx * 65536), dv = std::llround(-sn * sy * 65536);
    limitU = static_cast<int64_t>(src.w) << 16, limitV = static_cast<int64_t>(src.h) << 16;
  }
  // Row y's source position at x = 0 and the run [lo, hi) of the row inside the source.
  void Row(int y, int64_t& u, int64_t& v, int& lo, int& hi) const {
    const double dy = y + 0.5 - cy, dx = 0.5 - cx;
    u = std::llround((dx * c + dy * sn + hw) * sx * 65536);
    v = std::llround((-dx * sn + dy * c + hh) * sy * 65536);
    // Solved for, then trimmed to the exact test.
    lo = 0, hi = width;
    Span(u, du, limitU, lo, hi);
    Span(v, dv, limitV, lo, hi);
    auto inside = [&](int x) {
      const int64_t ux = u + du * x, vx = v + dv * x;
      return ux >= 0 && vx >= 0 && ux < limitU && vx < limitV;
    };
    while (lo < hi && !inside(lo)) ++lo;
    while (lo < hi && !inside(hi - 1)) --hi;
    if (lo < hi) {
      while (lo > 0 && inside(lo - 1)) --lo;
      while (hi < width && inside(hi)) ++hi;
    }
  }
  const Uint32* Address(int64_t u, int64_t v) const {
    int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
    if (flipX) ix = src.w - 1 - ix;
    if (flipY) iy = src.h - 1 - iy;
    return reinterpret_cast<const Uint32*>(base + static_cast<ptrdiff_t>(iy) * pitch) + ix;
  }
  Uint32 At(int64_t u, int64_t v) const { return *Address(u, v); }
};

namespace {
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

bool SdlTransformCache::Readable(SDL_Texture* from, const Shape& s) {
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(from, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return false;
  const SDL_Rect& src = s.source;
  return src.x >= 0 && src.y >= 0 && src.w > 0 && src.h > 0 && src.x + src.w <= tw && src.y + src.h <= th;
}

bool SdlTransformCache::Turn(const Shape& s, SDL_Texture* from, Copy& copy) {
  // SDL's software turning (scale, turn, mask, blit) costs about 30 ns a pixel; sampling
  // the source directly, nearest pixel, costs a tenth of that. Needs readable pixels.
  if (!Readable(from, s)) return false;
  copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, copy.width,
                                   copy.height);
  if (!copy.texture) return false;
  void* in = nullptr;
  void* out = nullptr;
  int in_pitch = 0, out_pitch = 0;
  // In the software renderer a locked texture shows its current pixels.
  if (SDL_LockTexture(from, nullptr, &in, &in_pitch) != 0) {
    SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
    return false;
  }
  if (SDL_LockTexture(copy.texture, nullptr, &out, &out_pitch) != 0) {
    SDL_UnlockTexture(from);
    SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
    return false;
  }
  const Sampler sampler(s, in, in_pitch, copy);
  for (int y = 0; y < copy.height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<ptrdiff_t>(y) * out_pitch);
    int64_t u = 0, v = 0;
    int lo = 0, hi = 0;
    sampler.Row(y, u, v, lo, hi);
    std::fill(row, row + copy.width, Uint32{0});
    u += sampler.du * lo, v += sampler.dv * lo;
    for (int x = lo; x < hi; ++x, u += sampler.du, v += sampler.dv) row[x] = sampler.At(u, v);
  }
  SDL_UnlockTexture(copy.texture);
  SDL_UnlockTexture(from);
  SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  return true;
}

bool SdlTransformCache::DrawTurned(const Shape& s, SDL_Texture* from, SDL_Surface* target, const SDL_Rect& at,
                                   const SDL_Rect& clip) {
  if (!SoftwareBlend::Drawable(target) || !Readable(from, s)) return false;
  SDL_Rect surface{0, 0, target->w, target->h}, drawn{}, limit{};
  if (!SDL_IntersectRect(&clip, &surface, &limit)) return true;  // nothing of it shows
  if (!SDL_IntersectRect(&at, &limit, &drawn)) return true;
  void* in = nullptr;
  int in_pitch = 0;
  if (SDL_LockTexture(from, nullptr, &in, &in_pitch) != 0) return false;
  if (SDL_LockSurface(target) != 0) {
    SDL_UnlockTexture(from);
    return false;
  }
  Copy copy;
  copy.width = at.w, copy.height = at.h;
  const Sampler sampler(s, in, in_pitch, copy);
  // The copy's pixels as Turn would make them, each blended where the copy would be: only
  // the rows and columns inside the clip, and no pixel outside the source (clear in a copy).
  const int x_from = drawn.x - at.x, x_to = drawn.x + drawn.w - at.x;
  // Two rows further down, the source position moves by this much.
  const int64_t ahead_u = std::llround(2 * sampler.sn * sampler.sx * 65536),
                ahead_v = std::llround(2 * sampler.c * sampler.sy * 65536);
  for (int y = drawn.y - at.y; y < drawn.y + drawn.h - at.y; ++y) {
    int64_t u = 0, v = 0;
    int lo = 0, hi = 0;
    sampler.Row(y, u, v, lo, hi);
    lo = std::max(lo, x_from), hi = std::min(hi, x_to);
    if (lo >= hi) continue;
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                          static_cast<ptrdiff_t>(at.y + y) * target->pitch) +
                at.x;
    u += sampler.du * lo, v += sampler.dv * lo;
    if (s.flipX || s.flipY)
      for (int x = lo; x < hi; ++x, u += sampler.du, v += sampler.dv) row[x] = SoftwareBlend::Over(sampler.At(u, v), row[x]);
    else
      BlendRow(sampler.base, sampler.pitch, row + lo, hi - lo, u, v, sampler.du, sampler.dv, ahead_u, ahead_v,
               sampler.src.w, sampler.src.h);
  }
  SDL_UnlockSurface(target);
  SDL_UnlockTexture(from);
  return true;
}

SdlTransformCache::Copy SdlTransformCache::Make(const Shape& s, SDL_Texture* from) {
  Copy copy = Bounds(s);
  if (!copy.width) return {};
  if (s.angle != 0 && Turn(s, from, copy)) return copy;
  copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, copy.width, copy.height);
  if (!copy.texture) return {};
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, copy.texture);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // The picture's own pixels, alpha included: no blending into the cleared copy.
  SDL_BlendMode mode;
  Uint8 r, g, b, alpha;
  SDL_GetTextureBlendMode(from, &mode);
  SDL_GetTextureColorMod(from, &r, &g, &b);
  SDL_GetTextureAlphaMod(from, &alpha);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  SDL_Rect dst{(copy.width - s.width) / 2, (copy.height - s.height) / 2, s.width, s.height};
  int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
  if (s.angle == 0 && flip == 0)
    SDL_RenderCopy(renderer_, from, &s.source, &dst);
  else
    SDL_RenderCopyEx(renderer_, from, &s.source, &dst, s.angle / 100.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureBlendMode(from, mode);
  SDL_SetTextureColorMod(from, r, g, b);
  SDL_SetTextureAlphaMod(from, alpha);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  return copy;
}

void SdlTransformCache::Trim(Copy& copy) {
  if (Bytes(copy) >= Large() || copy.part.w != copy.width || copy.part.h != copy.height) return;
  const int w = copy.width, h = copy.height;
  std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  int access = 0;
  if (SDL_QueryTexture(copy.texture, nullptr, &access, nullptr, nullptr) != 0) return;
  if (access == SDL_TEXTUREACCESS_STREAMING) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy.texture, nullptr, &pixels, &pitch) != 0) return;
    for (int y = 0; y < h; ++y)
      std::memcpy(&px[static_cast<size_t>(y) * w], static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                  static_cast<size_t>(w) * 4);
    SDL_UnlockTexture(copy.texture);
  } else {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetRenderTarget(renderer_, copy.texture);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (read != 0) return;
  }
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const Uint32* row = &px[static_cast<size_t>(y) * w];
    int first = 0, last = w - 1;
    while (first < w && (row[first] >> 24) == 0) ++first;
    if (first == w) continue;
    while ((row[last] >> 24) == 0) --last;
    x0 = std::min(x0, first), x1 = std::max(x1, last);
    y0 = std::min(y0, y), y1 = y;
  }
  if (x1 < 0) return;  // nothing shows: left as it is
  int tw = x1 - x0 + 1, th = y1 - y0 + 1;
  if (static_cast<size_t>(tw) * th * 10 > static_cast<size_t>(w) * h * 9) {  // not worth trimming
    // A copy drawn into stays as it is only when its pixels can be read: it is blended by hand.
    if (access == SDL_TEXTUREACCESS_STREAMING) return;
    x0 = y0 = 0, tw = w, th = h;
  }
  SDL_Texture* trimmed = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
  if (!trimmed) return;
  if (SDL_UpdateTexture(trimmed, nullptr, &px[static_cast<size_t>(y0) * w + x0], w * 4) != 0) {
    SDL_DestroyTexture(trimmed);
    return;
  }
  SDL_SetTextureBlendMode(trimmed, SDL_BLENDMODE_BLEND);
  SDL_DestroyTexture(copy.texture);
  copy.texture = trimmed;
  copy.part = {x0, y0, tw, th};
}

namespace {
bool Within(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

void SdlTransformCache::Crop(Copy& copy, const SDL_Rect& part) {
  // Where `part` lies in the texture, which holds copy.part of the box.
  const SDL_Rect in{part.x - copy.part.x, part.y - copy.part.y, part.w, part.h};
  int access = 0, tw = 0, th = 0;
  if (SDL_QueryTexture(copy.texture, nullptr, &access, &tw, &th) != 0 || in.x < 0 || in.y < 0 || in.w <= 0 ||
      in.h <= 0 || in.x + in.w > tw || in.y + in.h > th)
    return;
  // Readable, so that it can be drawn by hand; the pixels go straight into it.
  SDL_Texture* cropped = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, in.w, in.h);
  if (!cropped) return;
  void* out = nullptr;
  int out_pitch = 0;
  if (SDL_LockTexture(cropped, nullptr, &out, &out_pitch) != 0) {
    SDL_DestroyTexture(cropped);
    return;
  }
  bool read = false;
  if (access == SDL_TEXTUREACCESS_STREAMING) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(copy.texture, nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < in.h; ++y)
        std::memcpy(static_cast<Uint8*>(out) + static_cast<ptrdiff_t>(y) * out_pitch,
                    static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(in.y + y) * pitch + in.x * 4,
                    static_cast<size_t>(in.w) * 4);
      SDL_UnlockTexture(copy.texture);
      read = true;
    }
  } else {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetRenderTarget(renderer_, copy.texture);
    read = SDL_RenderReadPixels(renderer_, &in, SDL_PIXELFORMAT_ARGB8888, out, out_pitch) == 0;
    SDL_SetRenderTarget(renderer_, previous);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  }
  SDL_UnlockTexture(cropped);
  if (!read) {
    SDL_DestroyTexture(cropped);
    return;
  }
  SDL_SetTextureBlendMode(cropped, SDL_BLENDMODE_BLEND);
  SDL_DestroyTexture(copy.texture);
  copy.texture = cropped;
  copy.part = part;
}

SdlTransformCache::Copy SdlTransformCache::Find(const Shape& shape, const std::function<SDL_Texture*()>& source,
                                                const SDL_Rect* visible, bool direct, const Scaler& scaler) {
  auto it = copies_.find(shape);
  if (it != copies_.end()) {
    if (!it->second.cropped || !visible || Within(*visible, it->second.copy.part)) {
      it->second.lastUsed = frame_;
      return it->second.copy;
    }
    // Cropped to a part no longer enough: made again whole, and kept whole from now on.
    moving_.insert(shape);
    SDL_DestroyTexture(it->second.copy.texture);
    bytes_ -= Bytes(it->second.copy);
    copies_.erase(it);
  }
  auto trial = trials_.find(shape);
  if (trial != trials_.end() && trial->second.partial && visible && !Within(*visible, trial->second.copy.part)) {
    // Made only of what showed, and more shows now: made again whole, and kept whole.
    moving_.insert(shape);
    SDL_DestroyTexture(trial->second.copy.texture);
    trials_.erase(trial);
    trial = trials_.end();
  }
  if (trial != trials_.end()) {  // asked for again: kept, when there is room
    if (!trial->second.copy.texture) {  // drawn straight last time: its copy is made now
      SDL_Texture* from = source();
      Copy made = from ? Make(shape, from) : Copy{};
      if (!made.texture) {
        trial->second.made = frame_;
        return direct ? trial->second.copy : Copy{};
      }
      trial->second.copy = made;
    }
    Copy& copy = trial->second.copy;
    Trim(copy);
    const SDL_Rect box{0, 0, copy.width, copy.height};
    const bool crop = visible && Bytes(copy) >= Large() && Same(*visible, trial->second.visible) &&
                      Within(*visible, box) && !moving_.count(shape) && !Same(*visible, box) && visible->w > 0 &&
                      visible->h > 0 && Same(copy.part, box);
    if (crop) Crop(copy, *visible);
    int access = 0;
    if (SDL_QueryTexture(copy.texture, nullptr, &access, nullptr, nullptr) == 0 && access != SDL_TEXTUREACCESS_STREAMING)
      Crop(copy, copy.part);  // the same pixels, readable
    if (!MakeRoom(Bytes(copy))) {
      trial->second.made = frame_;
      return copy;
    }
    Entry e;
    e.copy = copy;
    e.cropped = (crop || trial->second.partial) && !Same(copy.part, box);
    e.lastUsed = frame_;
    bytes_ += Bytes(e.copy);
    trials_.erase(trial);
    copies_.emplace(shape, e);
    return e.copy;
  }
  if (direct) {
    Copy place = Bounds(shape);
    if (place.width) trials_[shape] = {place, frame_, visible ? *visible : SDL_Rect{0, 0, 0, 0}};
    return place;
  }
  Copy copy;
  bool partial = false;
  if (scaler && shape.angle == 0 && !shape.flipX && !shape.flipY) {
    copy = Bounds(shape);
    const SDL_Rect box = copy.part;
    partial = visible && Bytes(copy) >= Large() && !moving_.count(shape) && Within(*visible, box) &&
              !Same(*visible, box) && visible->w > 0 && visible->h > 0;
    if (partial) copy.part = *visible;
    copy.texture = copy.width ? scaler(copy.width, copy.height, copy.part) : nullptr;
  }
  if (!copy.texture) {
    SDL_Texture* from = source();
    if (!from) return {};
    copy = Make(shape, from);
    partial = false;
  }
  if (copy.texture) trials_[shape] = {copy, frame_, visible ? *visible : SDL_Rect{0, 0, 0, 0}, partial};
  return copy;
}

bool SdlTransformCache::Keep(const Shape& shape) {
  auto it = copies_.find(shape);
  if (it == copies_.end()) {
    // Still on the screen counts as asked for again (one drawn straight has nothing to keep).
    auto trial = trials_.find(shape);
    if (trial == trials_.end() || !trial->second.copy.texture) return false;
    return Find(shape, [] { return static_cast<SDL_Texture*>(nullptr); }).texture != nullptr;
  }
  it->second.lastUsed = frame_;
  return it->second.copy.texture != nullptr;
}

bool SdlTransformCache::Kept(const Shape& shape, Copy& out) const {
  auto it = copies_.find(shape);
  if (it == copies_.end() || !it->second.copy.texture) return false;
  out = it->second.copy;
  return true;
}

void SdlTransformCache::Sweep(int keepFrames) {
  for (auto it = trials_.begin(); it != trials_.end();) {
    if (it->second.made < frame_) {
      if (it->second.copy.texture) SDL_DestroyTexture(it->second.copy.texture);
      it = trials_.erase(it);
    } else {
      ++it;
    }
  }
  const size_t large = Large();
  for (auto it = copies_.begin(); it != copies_.end();) {
    // A large copy is not an animation frame coming round: once off the screen it goes.
    const uint64_t keep = Bytes(it->second.copy) >= large ? kLargeKeepFrames : static_cast<uint64_t>(keepFrames);
    if (frame_ - it->second.lastUsed > keep) {
      if (it->second.copy.texture) {
        SDL_DestroyTexture(it->second.copy.texture);
        bytes_ -= Bytes(it->second.copy);
      }
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine
