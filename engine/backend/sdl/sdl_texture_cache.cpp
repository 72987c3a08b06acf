#include "engine/backend/sdl/sdl_texture_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/sdl/nearest_scale.hpp"
#include "engine/image/texture.hpp"
#include "engine/log/log.hpp"

namespace engine {

SdlTextureCache::~SdlTextureCache() {
  for (auto& [key, e] : entries_)
    if (e.copy) SDL_DestroyTexture(e.copy);
}

bool SdlTextureCache::Upload(Entry& e, Texture& t) {
  const int w = t.width(), h = t.height();
  if (w <= 0 || h <= 0) return false;
  if (e.copy && (e.width != w || e.height != h)) {
    SDL_DestroyTexture(e.copy);
    e.copy = nullptr;
  }
  if (!e.copy) {
    // ARGB8888 is the software renderer's native format: blits from it need no conversion.
    e.copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                               readable_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.copy) return false;
    SDL_SetTextureBlendMode(e.copy, SDL_BLENDMODE_BLEND);
    e.width = w;
    e.height = h;
  }
  // Converted a band of rows at a time: a whole-picture buffer would be another 8 MB for a
  // full-screen one. An opaque picture can be copied without blending; the damage a picture
  // with clear margins (an animation's frame) does reaches only as far as what shows.
  const int pitch = w * 4;
  const int band = std::max(1, std::min(h, kUploadBandBytes / pitch));
  std::vector<uint8_t> argb(static_cast<size_t>(band) * pitch);
  bool ok = true;
  Coverage cover(w, h);
  auto put = [&](int top, int count, const uint8_t* rgba) {
    for (int done = 0; ok && done < count; done += band) {
      const int rows = std::min(band, count - done);
      const uint8_t* from = rgba + static_cast<size_t>(done) * pitch;
      SDL_Rect rect{0, top + done, w, rows};
      ok = SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, from, pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(),
                             pitch) == 0 &&
           SDL_UpdateTexture(e.copy, &rect, argb.data(), pitch) == 0;
    }
    if (!t.opaque()) cover.Rows(top, count, rgba);
  };
  if (t.opaque()) cover.x0 = cover.y0 = 0, cover.x1 = w, cover.y1 = h;  // a video frame: nothing to look at
  // A picture from a file whose pixels are not held is decoded straight into the copy, a
  // band at a time, so that it is never held whole twice.
  if (!t.StreamRows(put) || !ok) {
    ok = true;
    if (!t.opaque()) cover = Coverage(w, h);
    const std::vector<uint8_t>& rgba = t.pixels();
    if (rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
    put(0, h, rgba.data());
  }
  if (!ok) return false;
  cover.Store(e);
  // A picture from a file decodes again if it is ever uploaded again: the copy is enough.
  t.ReleasePixels();
  return true;
}

void SdlTextureCache::Coverage::Rows(int top, int count, const uint8_t* rgba) {
  for (int r = 0; r < count; ++r) {
    const uint8_t* row = rgba + static_cast<size_t>(r) * static_cast<size_t>(w) * 4;
    const int y = top + r;
    int first = 0, last = w - 1;
    while (first < w && row[first * 4 + 3] == 0) ++first;
    if (first < w) {
      while (row[last * 4 + 3] == 0) --last;
      x0 = std::min(x0, first), x1 = std::max(x1, last + 1), y0 = std::min(y0, y), y1 = y + 1;
    }
    if (opaque && (first != 0 || last != w - 1)) opaque = false;
    for (int x = first; opaque && x <= last; ++x) opaque = row[x * 4 + 3] == 255;
  }
}

void SdlTextureCache::Coverage::Store(Entry& e) const {
  e.opaque = opaque;
  if (x1 <= x0) e.visibleX = e.visibleY = e.visibleW = e.visibleH = 0;
  else e.visibleX = x0, e.visibleY = y0, e.visibleW = x1 - x0, e.visibleH = y1 - y0;
}

bool SdlTextureCache::Survey(const std::shared_ptr<Texture>& texture) {
  if (!texture) return false;
  if (OpacityKnown(texture)) return true;
  const int w = texture->width(), h = texture->height();
  if (w <= 0 || h <= 0 || static_cast<size_t>(w) * static_cast<size_t>(h) * 4 < kReleaseUndrawnBytes ||
      texture->decoded())
    return false;
  Entry& e = Track(texture);
  if (e.failed) return false;
  Coverage cover(w, h);
  if (!texture->StreamRows([&](int top, int count, const uint8_t* rgba) { cover.Rows(top, count, rgba); })) return false;
  cover.Store(e);
  // Known for this version, with no copy held: Get uploads when it is drawn.
  if (e.copy) SDL_DestroyTexture(e.copy);
  e.copy = nullptr;
  e.copyVersion = e.version;
  return true;
}

SDL_Texture* SdlTextureCache::Scaled(const std::shared_ptr<Texture>& texture, const SDL_Rect& source, int w, int h,
                                     const SDL_Rect* part) {
  if (!texture || w <= 0 || h <= 0) return nullptr;
  const SDL_Rect made = part ? *part : SDL_Rect{0, 0, w, h};
  const int tw = texture->width(), th = texture->height();
  if (tw <= 0 || th <= 0 || static_cast<size_t>(tw) * static_cast<size_t>(th) * 4 < kReleaseUndrawnBytes ||
      texture->decoded() || source.x < 0 || source.y < 0 || source.w <= 0 || source.h <= 0 ||
      source.x + source.w > tw || source.y + source.h > th || made.x < 0 || made.y < 0 || made.w <= 0 ||
      made.h <= 0 || made.x + made.w > w || made.y + made.h > h)
    return nullptr;
  Entry& e = Track(texture);
  if (e.failed || (e.copy && e.copyVersion == e.version)) return nullptr;  // its copy is at hand
  const std::vector<int> columns = NearestScale::Axis(source.w, w, false);
  const std::vector<int> rows = NearestScale::Axis(source.h, h, true);
  if (columns.empty() || rows.empty()) return nullptr;
  SDL_Texture* scaled =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, made.w, made.h);
  if (!scaled) return nullptr;
  void* out = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scaled, nullptr, &out, &pitch) != 0) {
    SDL_DestroyTexture(scaled);
    return nullptr;
  }
  Coverage cover(tw, th);
  int filled = 0;
  auto put = [&](int top, int count, const uint8_t* rgba) {
    cover.Rows(top, count, rgba);
    for (int y = 0; y < made.h; ++y) {
      const int from = source.y + rows[static_cast<size_t>(made.y + y)] - top;
      if (from < 0 || from >= count) continue;
      const uint8_t* in = rgba + (static_cast<size_t>(from) * static_cast<size_t>(tw) + static_cast<size_t>(source.x)) * 4;
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * pitch);
      for (int x = 0; x < made.w; ++x) {
        const uint8_t* p = in + static_cast<size_t>(columns[static_cast<size_t>(made.x + x)]) * 4;
        row[x] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
      }
      ++filled;
    }
  };
  const bool streamed = texture->StreamRows(put);
  SDL_UnlockTexture(scaled);
  if (!streamed || filled != made.h) {
    SDL_DestroyTexture(scaled);
    return nullptr;
  }
  SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
  cover.Store(e);
  // What was unpacked ahead for it has served, as an upload's has.
  if (texture->ahead()) texture->ahead()->Drop();
  // Known for this version, with no copy of its own held (as after a survey).
  if (e.copy) SDL_DestroyTexture(e.copy);
  e.copy = nullptr;
  e.copyVersion = e.version;
  return scaled;
}

SdlTextureCache::Entry& SdlTextureCache::Track(const std::shared_ptr<Texture>& texture) {
  Entry& e = entries_[texture.get()];
  if (e.source.lock() != texture) {  // a new texture, or a new one at a freed one's address
    if (e.copy) SDL_DestroyTexture(e.copy);
    e = Entry{};
    e.source = texture;
    e.version = texture->version();
    e.id = ++ids_;
  } else if (e.version != texture->version()) {
    e.version = texture->version();
    e.id = ++ids_;
    e.failed = false;
  }
  e.lastUsed = frame_;
  return e;
}

uint64_t SdlTextureCache::Id(const std::shared_ptr<Texture>& texture) {
  if (!texture) return 0;
  const Entry& e = Track(texture);
  return e.failed ? 0 : e.id;
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture>& texture, uint64_t* id) {
  if (!texture) return nullptr;
  Entry& e = Track(texture);
  e.lastDrawn = frame_;
  if (e.failed) return nullptr;
  if (!e.copy || e.copyVersion != e.version) {
    e.copyVersion = e.version;
    e.failed = !Upload(e, *texture);
    if (e.failed) {
      log_.Error("Cannot upload a " + std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                 " texture for drawing: " + SDL_GetError());
      return nullptr;
    }
  }
  if (id) *id = e.id;
  return e.copy;
}

bool SdlTextureCache::Opaque(const std::shared_ptr<Texture>& texture) const {
  auto it = entries_.find(texture.get());
  // Known while the texture's version stays, also after its own copy was let go.
  return it != entries_.end() && !it->second.failed && it->second.copyVersion == it->second.version &&
         it->second.opaque;
}

bool SdlTextureCache::Visible(const std::shared_ptr<Texture>& texture, int& x, int& y, int& w, int& h) const {
  auto it = entries_.find(texture.get());
  if (it == entries_.end() || it->second.failed || it->second.copyVersion != it->second.version ||
      it->second.source.lock() != texture)
    return false;
  const Entry& e = it->second;
  x = e.visibleX, y = e.visibleY, w = e.visibleW, h = e.visibleH;
  return true;
}

bool SdlTextureCache::OpacityKnown(const std::shared_ptr<Texture>& texture) const {
  auto it = entries_.find(texture.get());
  return it != entries_.end() && !it->second.failed && it->second.source.lock() == texture &&
         it->second.version == texture->version() && it->second.copyVersion == it->second.version;
}

void SdlTextureCache::LetGoLarge(const std::shared_ptr<Texture>& texture) {
  auto it = entries_.find(texture.get());
  if (it == entries_.end()) return;
  Entry& e = it->second;
  if (e.copy && static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4 >= kReleaseUndrawnBytes) {
    SDL_DestroyTexture(e.copy);
    e.copy = nullptr;
  }
}

void SdlTextureCache::Keep(const std::shared_ptr<Texture>& texture) {
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) it->second.lastUsed = it->second.lastDrawn = frame_;
}

size_t SdlTextureCache::copies() const {
  size_t n = 0;
  for (const auto& [key, e] : entries_) n += e.copy != nullptr;
  return n;
}

void SdlTextureCache::Sweep(int keepFrames) {
  ++frame_;
  const auto keep = static_cast<uint64_t>(keepFrames);
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.source.expired() || frame_ - e.lastUsed > keep) {
      if (e.copy) SDL_DestroyTexture(e.copy);
      it = entries_.erase(it);
      continue;
    }
    // A picture still on the screen but drawn only from copies in its final shape keeps
    // its own copy a while, for the next new shape (a large one only two frames).
    const bool large = static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4 >= kReleaseUndrawnBytes;
    // One last on the screen only through shaped copies and gone from it (a screen left
    // behind) is not coming round as an animation's frame: its copy goes at once; its
    // number stays while the entry does, so its shaped copies still count if it comes back.
    const bool left = e.lastDrawn < e.lastUsed && frame_ - e.lastUsed > kReleaseLeftFrames;
    if (e.copy && (left || frame_ - e.lastDrawn > (large ? kReleaseUndrawnFrames : keep))) {
      SDL_DestroyTexture(e.copy);
      e.copy = nullptr;
    }
    ++it;
  }
}

}  // namespace engine
