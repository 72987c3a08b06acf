#include "engine/backend/sdl/sdl_texture_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/ui/texture.hpp"

namespace engine {

SdlTextureCache::~SdlTextureCache() {
  for (auto& [key, e] : entries_)
    if (e.copy) SDL_DestroyTexture(e.copy);
}

bool SdlTextureCache::Upload(Entry& e, Texture& t) {
  const std::vector<uint8_t>& rgba = t.pixels();
  const int w = t.width(), h = t.height();
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return false;
  if (e.copy && (e.width != w || e.height != h)) {
    SDL_DestroyTexture(e.copy);
    e.copy = nullptr;
  }
  if (!e.copy) {
    // ARGB8888 is the software renderer's native format: blits from it need no conversion.
    e.copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!e.copy) return false;
    SDL_SetTextureBlendMode(e.copy, SDL_BLENDMODE_BLEND);
    e.width = w;
    e.height = h;
  }
  // Converted a band of rows at a time: a whole-picture buffer would be another 8 MB for a
  // full-screen one.
  const int pitch = w * 4;
  const int band = std::max(1, std::min(h, kUploadBandBytes / pitch));
  std::vector<uint8_t> argb(static_cast<size_t>(band) * pitch);
  for (int y = 0; y < h; y += band) {
    const int rows = std::min(band, h - y);
    SDL_Rect rect{0, y, w, rows};
    if (SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, rgba.data() + static_cast<size_t>(y) * pitch, pitch,
                          SDL_PIXELFORMAT_ARGB8888, argb.data(), pitch) != 0 ||
        SDL_UpdateTexture(e.copy, &rect, argb.data(), pitch) != 0)
      return false;
  }
  // A picture from a file decodes again if it is ever uploaded again: the copy is enough.
  t.ReleasePixels();
  return true;
}

SDL_Texture* SdlTextureCache::Peek(const std::shared_ptr<Texture>& texture, uint64_t* upload) const {
  auto it = entries_.find(texture.get());
  if (it == entries_.end() || it->second.failed || it->second.source.lock() != texture ||
      it->second.version != texture->version())
    return nullptr;
  if (upload) *upload = it->second.upload;
  return it->second.copy;
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture>& texture, uint64_t* upload) {
  if (!texture) return nullptr;
  Entry& e = entries_[texture.get()];
  if (e.source.lock() != texture) {  // a new texture, or a new one at a freed one's address
    if (e.copy) SDL_DestroyTexture(e.copy);
    e = Entry{};
    e.source = texture;
  }
  e.lastUsed = frame_;
  if (e.failed && e.version == texture->version()) return nullptr;
  if (!e.copy || e.version != texture->version()) {
    e.version = texture->version();
    e.failed = !Upload(e, *texture);
    e.upload = ++uploads_;
    if (e.failed) {
      log_.Error("Cannot upload a " + std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                 " texture for drawing: " + SDL_GetError());
      return nullptr;
    }
  }
  if (upload) *upload = e.upload;
  return e.copy;
}

void SdlTextureCache::Keep(const std::shared_ptr<Texture>& texture) {
  auto it = entries_.find(texture.get());
  if (it != entries_.end()) it->second.lastUsed = frame_;
}

void SdlTextureCache::Sweep(int keepFrames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.source.expired() || frame_ - e.lastUsed > static_cast<uint64_t>(keepFrames)) {
      if (e.copy) SDL_DestroyTexture(e.copy);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
