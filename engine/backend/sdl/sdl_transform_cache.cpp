/*
 * Pictures are scaled, flipped and turned once into textures of their own, which later frames can
 * draw directly. The first request for a shape makes only a trial; a second one, before Sweep
 * drops that trial, trims or crops it and moves it into copies_, the only map whose textures count
 * in bytes_. Turned pictures are sampled by hand when their pixels can be read, and otherwise
 * rendered by SDL into a target texture. DrawTurned skips the copy and blends straight into a
 * surface. The age tests compare frame numbers with frame_, so Sweep has to run once per frame,
 * after the drawing.
 */
#include "engine/backend/sdl/sdl_transform_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/backend/sdl/software_blend.hpp"
#include "engine/backend/sdl/turned_sampler.hpp"
#include "engine/backend/sdl/visible_rows.hpp"

namespace engine {

// The maps own their textures, but erasing an entry frees nothing by itself, so each texture is
// destroyed by hand. A trial drawn straight has only a size and no texture.
SdlTransformCache::~SdlTransformCache() {
  for (auto& [shape, e] : copies_)
    if (e.copy.texture) SDL_DestroyTexture(e.copy.texture);
  for (auto& [shape, trial] : trials_)
    if (trial.copy.texture) SDL_DestroyTexture(trial.copy.texture);
}

// The angle is in hundredths of a degree, and the box is the smallest whole-pixel one round the
// turned picture: 200 x 100 at 4500 (45 degrees) needs 212.13 each way, so 213 x 213. An empty
// box, or one with a side over 8192, comes back with width 0, which callers take as failure. No
// texture is made here.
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

// Four bytes a pixel: a 1920 x 1080 screen counts as 8,294,400 bytes. Negative sizes count as 0,
// which leaves the fixed minimum.
size_t SdlTransformCache::Budget(int screenWidth, int screenHeight) {
  const size_t screen = static_cast<size_t>(std::max(0, screenWidth)) * static_cast<size_t>(std::max(0, screenHeight)) * 4;
  return std::max(kBudgetBytes, kBudgetScreens * screen);
}

size_t SdlTransformCache::LargeBytes(int screenWidth, int screenHeight) {
  const size_t screen = static_cast<size_t>(std::max(0, screenWidth)) * static_cast<size_t>(std::max(0, screenHeight)) * 4;
  return std::max(kLargeBytes, screen / kLargeScreenShare);
}

// When the output size cannot be read it counts as 0 x 0, so the limit falls back to kLargeBytes.
size_t SdlTransformCache::Large() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  return LargeBytes(w, h);
}

// Drops the least recently used copies until the new bytes fit. It only makes the room: the caller
// adds to bytes_ itself. Copies dropped before it gives up stay dropped, and iterators to them are
// no longer valid.
bool SdlTransformCache::MakeRoom(size_t bytes) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
  const size_t budget = Budget(w, h);
  // Refused before the loop, so that a copy which could never fit does not empty the cache first.
  if (bytes > budget) return false;
  while (bytes_ + bytes > budget) {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
      if (it->second.copy.texture && (oldest == copies_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    // A copy used in this frame or the one before is spared, since this frame may not have reached
    // it yet: at frame 10, one last used in 9 stays and one last used in 8 can go.
    if (oldest == copies_.end() || oldest->second.lastUsed + 1 >= frame_) return false;  // all still on the screen
    SDL_DestroyTexture(oldest->second.copy.texture);
    bytes_ -= Bytes(oldest->second.copy);
    copies_.erase(oldest);
  }
  return true;
}

// The samplers read the source's memory directly as 32-bit pixels, so the format must match, the
// texture must be lockable, and the source rectangle must lie wholly inside it.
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
  // The size comes from Bounds. Each failure from here on leaves copy.texture null, so that Make
  // can go on to render the same box through SDL.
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
  const TurnedSampler sampler(s, in, in_pitch, copy.width, copy.height);
  for (int y = 0; y < copy.height; ++y)
    sampler.Copy(y, reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<ptrdiff_t>(y) * out_pitch));
  SDL_UnlockTexture(copy.texture);
  SDL_UnlockTexture(from);
  SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  return true;
}

// True means there is nothing left to draw, also when the clip hides the whole picture; false
// means nothing was drawn and the caller needs another way. The rectangle `at` is the whole turned
// box in target pixels and may reach outside the target.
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
  // Built from the whole texture, not from the shape's source rectangle, so every shape with the
  // same picture number can share it. A held entry is used without looking at the pixels again.
  Rows& rows = rows_[s.picture];
  if (!rows.rows) {
    int tw = 0, th = 0;
    SDL_QueryTexture(from, nullptr, nullptr, &tw, &th);
    rows.rows = std::make_shared<const VisibleRows>(in, in_pitch, tw, th);
  }
  rows.lastUsed = frame_;
  // The copy's pixels as Turn would make them, each blended where the copy would be: only
  // the rows and columns inside the clip.
  const TurnedSampler sampler(s, in, in_pitch, at.w, at.h, rows.rows.get());
  // Rows and columns are counted from the box's corner, not the target's. With at.y = -20 and a
  // clip from 0, y starts at 20 and lands on target row 0. The row pointer stands for column at.x,
  // which may lie left of the surface; the column range passed with it keeps the writes inside the
  // clip.
  for (int y = drawn.y - at.y; y < drawn.y + drawn.h - at.y; ++y)
    sampler.Blend(y,
                  reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                            static_cast<ptrdiff_t>(at.y + y) * target->pitch) +
                      at.x,
                  drawn.x - at.x, drawn.x + drawn.w - at.x);
  SDL_UnlockSurface(target);
  SDL_UnlockTexture(from);
  return true;
}

// The caller gets a texture not yet counted in bytes_. It is streaming when Turn made it and a
// render target otherwise, which is why Find may convert it before keeping it.
SdlTransformCache::Copy SdlTransformCache::Make(const Shape& s, SDL_Texture* from) {
  Copy copy = Bounds(s);
  if (!copy.width) return {};
  if (s.angle != 0 && Turn(s, from, copy)) return copy;
  copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, copy.width, copy.height);
  if (!copy.texture) return {};
  // Making a copy can happen in the middle of drawing a frame, so the target and clip in force are
  // noted and put back at the end.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, copy.texture);
  // Cleared to fully transparent, so that the corners a turned picture leaves uncovered do not
  // show.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // The picture's own pixels, alpha included: no blending into the cleared copy.
  SDL_BlendMode mode;
  Uint8 r, g, b, alpha;
  SDL_GetTextureBlendMode(from, &mode);
  SDL_GetTextureColorMod(from, &r, &g, &b);
  SDL_GetTextureAlphaMod(from, &alpha);
  // The source's tint and alpha must not be baked into the copy. They are put back after the draw
  // because the source texture is shared with other drawing.
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(from, 255, 255, 255);
  SDL_SetTextureAlphaMod(from, 255);
  // SDL turns about the middle of dst, so dst is centred in the box for the turned corners to fit.
  // For 200 x 100 in a 213 x 213 box, dst starts at 6, 56; without an angle the box is the
  // picture's size and dst starts at 0, 0.
  SDL_Rect dst{(copy.width - s.width) / 2, (copy.height - s.height) / 2, s.width, s.height};
  int flip = (s.flipX ? SDL_FLIP_HORIZONTAL : 0) | (s.flipY ? SDL_FLIP_VERTICAL : 0);
  if (s.angle == 0 && flip == 0)
    SDL_RenderCopy(renderer_, from, &s.source, &dst);
  else
    SDL_RenderCopyEx(renderer_, from, &s.source, &dst, s.angle / 100.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureBlendMode(from, mode);
  SDL_SetTextureColorMod(from, r, g, b);
  SDL_SetTextureAlphaMod(from, alpha);
  // The target goes back first, because the clip rectangle set next applies to the target then
  // current.
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  return copy;
}

// Copies `part`, in the texture's own pixels and not the box's, as 32-bit ARGB rows. The lock path
// does not check the rectangle, so callers must pass one inside the texture, and `out` must hold
// part.h rows of out_pitch bytes.
bool SdlTransformCache::ReadBack(SDL_Texture* texture, const SDL_Rect& part, void* out, int out_pitch) {
  int access = 0;
  if (SDL_QueryTexture(texture, nullptr, &access, nullptr, nullptr) != 0) return false;
  if (access == SDL_TEXTUREACCESS_STREAMING) {
    // In the software renderer a locked texture shows its current pixels.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    for (int y = 0; y < part.h; ++y)
      std::memcpy(static_cast<Uint8*>(out) + static_cast<ptrdiff_t>(y) * out_pitch,
                  static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(part.y + y) * pitch + part.x * 4,
                  static_cast<size_t>(part.w) * 4);
    SDL_UnlockTexture(texture);
    return true;
  }
  // SDL reads pixels back only from the current render target, so the texture becomes that for a
  // moment.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  SDL_bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, texture);
  const bool read = SDL_RenderReadPixels(renderer_, &part, SDL_PIXELFORMAT_ARGB8888, out, out_pitch) == 0;
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  return read;
}

// Cuts clear margins off a small copy. The copy must still hold its whole box, because the edges
// found become copy.part as box coordinates; width and height go on describing the full box. Each
// failure leaves the copy as it was.
void SdlTransformCache::Trim(Copy& copy) {
  if (Bytes(copy) >= Large() || copy.part.w != copy.width || copy.part.h != copy.height) return;
  const int w = copy.width, h = copy.height;
  std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  int access = 0;
  if (SDL_QueryTexture(copy.texture, nullptr, &access, nullptr, nullptr) != 0 ||
      !ReadBack(copy.texture, {0, 0, w, h}, px.data(), w * 4))
    return;
  // Inclusive edges, started inside out so that the first row with something visible sets all
  // four; x1 still -1 afterwards means that no such row was found.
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
  // Trimming has to save at least a tenth of the area. In a 100 x 100 box, 90 x 100 visible pixels
  // are trimmed, but 95 x 95 (9025) are not.
  if (static_cast<size_t>(tw) * th * 10 > static_cast<size_t>(w) * h * 9) {  // not worth trimming
    // A copy drawn into stays as it is only when its pixels can be read: it is blended by hand.
    if (access == SDL_TEXTUREACCESS_STREAMING) return;
    x0 = y0 = 0, tw = w, th = h;
  }
  SDL_Texture* trimmed = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
  if (!trimmed) return;
  // The pointer starts at the first visible pixel while the pitch stays that of the full row, so
  // SDL picks the smaller rectangle out of px.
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
// Shared edges count as inside. Empty rectangles get no special treatment, so Find tests width and
// height itself.
bool Within(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

// Replaces the texture with one holding only `part`, given in box coordinates. If the texture
// holds the box from 10, 20 on, a part at 30, 50 is read from 20, 30. Passing copy.part itself
// keeps the same pixels but makes them lockable. The old texture is destroyed only once the new
// one is filled, so a failure loses nothing.
void SdlTransformCache::Crop(Copy& copy, const SDL_Rect& part) {
  // Where `part` lies in the texture, which holds copy.part of the box.
  const SDL_Rect in{part.x - copy.part.x, part.y - copy.part.y, part.w, part.h};
  int tw = 0, th = 0;
  if (SDL_QueryTexture(copy.texture, nullptr, nullptr, &tw, &th) != 0 || in.x < 0 || in.y < 0 || in.w <= 0 ||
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
  const bool read = ReadBack(copy.texture, in, out, out_pitch);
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

// Looks among the kept copies, then the trials, and only then makes something; `source` is called
// only when the picture's own texture is really needed. With `direct`, a result with a size but no
// texture tells the caller to draw the picture itself. The cache still owns a returned texture.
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
    // Trials were never added to bytes_, so nothing is taken off here, unlike for a kept copy
    // above.
    SDL_DestroyTexture(trial->second.copy.texture);
    trials_.erase(trial);
    trial = trials_.end();
  }
  if (trial != trials_.end()) {  // asked for again: kept, when there is room
    if (!trial->second.copy.texture) {  // drawn straight last time: its copy is made now
      SDL_Texture* from = source();
      Copy made = from ? Make(shape, from) : Copy{};
      if (!made.texture) {
        // Renewing the frame keeps the trial through the coming Sweep, so the next request tries
        // again.
        trial->second.made = frame_;
        return direct ? trial->second.copy : Copy{};
      }
      trial->second.copy = made;
    }
    Copy& copy = trial->second.copy;
    Trim(copy);
    const SDL_Rect box{0, 0, copy.width, copy.height};
    // Only a large copy whose visible part was the same at both requests is cropped: one that is
    // sliding would outgrow its crop at once and be made again. Shapes already in moving_ are left
    // whole for that reason.
    const bool crop = visible && Bytes(copy) >= Large() && Same(*visible, trial->second.visible) &&
                      Within(*visible, box) && !moving_.count(shape) && !Same(*visible, box) && visible->w > 0 &&
                      visible->h > 0 && Same(copy.part, box);
    if (crop) Crop(copy, *visible);
    int access = 0;
    if (SDL_QueryTexture(copy.texture, nullptr, &access, nullptr, nullptr) == 0 && access != SDL_TEXTUREACCESS_STREAMING)
      Crop(copy, copy.part);  // the same pixels, readable
    // Without room the trial goes on owning the texture and is drawn from as it is; each later
    // request tries again to keep it.
    if (!MakeRoom(Bytes(copy))) {
      trial->second.made = frame_;
      return copy;
    }
    Entry e;
    e.copy = copy;
    // Marks only copies that lack something visible elsewhere in the box. A trimmed copy lacks
    // nothing but clear margins, so it serves whatever part is asked for and is not marked.
    e.cropped = (crop || trial->second.partial) && !Same(copy.part, box);
    e.lastUsed = frame_;
    bytes_ += Bytes(e.copy);
    // The texture passes from the trial to the entry. Erasing the trial ends the reference `copy`,
    // hence e.copy is used from here on.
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
  // The scaler makes the copy without the picture's own texture, but only for shapes neither
  // turned nor flipped. A large copy is limited to what shows now; copy.part is set before the
  // call because it tells the scaler which part to make.
  if (scaler && shape.angle == 0 && !shape.flipX && !shape.flipY) {
    copy = Bounds(shape);
    const SDL_Rect box = copy.part;
    partial = visible && Bytes(copy) >= Large() && !moving_.count(shape) && Within(*visible, box) &&
              !Same(*visible, box) && visible->w > 0 && visible->h > 0;
    if (partial) copy.part = *visible;
    copy.texture = copy.width ? scaler(copy.width, copy.height, copy.part) : nullptr;
  }
  // Make always covers the whole box, so a partial mark set for the scaler no longer holds.
  if (!copy.texture) {
    SDL_Texture* from = source();
    if (!from) return {};
    copy = Make(shape, from);
    partial = false;
  }
  if (copy.texture) trials_[shape] = {copy, frame_, visible ? *visible : SDL_Rect{0, 0, 0, 0}, partial};
  return copy;
}

// For a picture that is on the screen but not drawn again. A trial is promoted through Find; it
// already has its texture, so the empty source is not called. When there is no room the trial
// stays and this still returns true.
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

// Only looks: the copy's age is not renewed, and a trial does not count.
bool SdlTransformCache::Kept(const Shape& shape, Copy& out) const {
  auto it = copies_.find(shape);
  if (it == copies_.end() || !it->second.copy.texture) return false;
  out = it->second.copy;
  return true;
}

// Finds a fully opaque rectangle round the centre, not necessarily the largest one. It is counted
// from the texture's corner, which for a trimmed or cropped copy is copy.part's corner and not the
// box's.
bool SdlTransformCache::OpaqueCore(const Shape& shape, SDL_Rect& core) {
  auto it = copies_.find(shape);
  if (it == copies_.end() || !it->second.copy.texture) return false;
  Entry& e = it->second;
  if (!e.coreKnown) {
    // Set before the lock, so a texture that cannot be read is not tried again at each call.
    e.coreKnown = true;
    int w = 0, h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(e.copy.texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0 ||
        SDL_LockTexture(e.copy.texture, nullptr, &pixels, &pitch) != 0)
      return false;
    auto row = [&](int y) {
      return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + static_cast<ptrdiff_t>(y) * pitch);
    };
    auto opaque = [](Uint32 p) { return (p >> 24) == 255; };
    // The opaque run through the centre of the middle row, then the rows above and below
    // that are opaque all along it.
    const int cx = w / 2, cy = h / 2;
    if (opaque(row(cy)[cx])) {
      // The right and bottom ends are exclusive: in a row 10 wide, opaque from 2 to 8, the run
      // grows from 5 to left 2 and right 9, 7 pixels wide.
      int left = cx, right = cx + 1;
      while (left > 0 && opaque(row(cy)[left - 1])) --left;
      while (right < w && opaque(row(cy)[right])) ++right;
      auto all = [&](int y) { return std::all_of(row(y) + left, row(y) + right, opaque); };
      int top = cy, bottom = cy + 1;
      while (top > 0 && all(top - 1)) --top;
      while (bottom < h && all(bottom)) ++bottom;
      e.core = {left, top, right - left, bottom - top};
    }
    SDL_UnlockTexture(e.copy.texture);
  }
  core = e.core;
  return core.w > 0 && core.h > 0;
}

void SdlTransformCache::Sweep(int keepFrames) {
  for (auto it = trials_.begin(); it != trials_.end();) {
    // A trial made in frame 5 survives that frame's Sweep and goes in the one for frame 6, so it
    // has one full frame to be asked for again.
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
    // With 30 frames to keep, a copy last used in frame 10 stays through frame 40 and goes at 41.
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
  for (auto it = rows_.begin(); it != rows_.end();)
    it = frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames) ? rows_.erase(it) : std::next(it);
  // Advanced last, so that the ages above are measured against the frame just drawn.
  ++frame_;
}

}  // namespace engine
