#include "engine/backend/sdl/sdl_transform_cache.hpp"

#include <SDL.h>

#include <cmath>

namespace engine {

SdlTransformCache::~SdlTransformCache() {
  for (auto& [shape, e] : copies_)
    if (e.copy.texture) SDL_DestroyTexture(e.copy.texture);
  for (auto& [shape, copy] : one_off_) SDL_DestroyTexture(copy.texture);
}

SdlTransformCache::Copy SdlTransformCache::Bounds(const Shape& s) {
  double a = s.angle / 100.0 * M_PI / 180.0;
  double c = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
  Copy copy;
  copy.width = static_cast<int>(std::ceil(s.width * c + s.height * sn));
  copy.height = static_cast<int>(std::ceil(s.width * sn + s.height * c));
  if (copy.width <= 0 || copy.height <= 0 || copy.width > 8192 || copy.height > 8192) return {};
  return copy;
}

bool SdlTransformCache::MakeRoom(size_t bytes) {
  if (bytes > kBudgetBytes) return false;
  while (bytes_ + bytes > kBudgetBytes) {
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

SdlTransformCache::Copy SdlTransformCache::Make(const Shape& s, SDL_Texture* from) {
  Copy copy = Bounds(s);
  if (!copy.width) return {};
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

SdlTransformCache::Copy SdlTransformCache::Find(const Shape& shape, const std::function<SDL_Texture*()>& source) {
  auto it = copies_.find(shape);
  if (it != copies_.end()) {
    it->second.lastUsed = frame_;
    return it->second.copy;
  }
  auto seen = seen_.find(shape);
  bool first = seen == seen_.end();  // the first time lately: maybe a size passing in an animation
  if (first) seen_[shape] = frame_;
  if (first || !MakeRoom(Bytes(Bounds(shape)))) {  // still seen when not kept: tried again next time
    auto made = one_off_.find(shape);
    if (made != one_off_.end()) return made->second;
    SDL_Texture* from = source();
    if (!from) return {};
    Copy copy = Make(shape, from);
    if (copy.texture) one_off_.emplace(shape, copy);
    return copy;
  }
  SDL_Texture* from = source();
  if (!from) return {};
  seen_.erase(seen);
  Entry e;
  e.copy = Make(shape, from);
  e.lastUsed = frame_;
  if (e.copy.texture) bytes_ += Bytes(e.copy);
  copies_.emplace(shape, e);
  return e.copy;
}

bool SdlTransformCache::Keep(const Shape& shape) {
  auto it = copies_.find(shape);
  if (it == copies_.end()) return false;
  it->second.lastUsed = frame_;
  return it->second.copy.texture != nullptr;
}

void SdlTransformCache::Sweep(int keepFrames) {
  for (auto& [shape, copy] : one_off_) SDL_DestroyTexture(copy.texture);
  one_off_.clear();
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (frame_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames)) {
      if (it->second.copy.texture) {
        SDL_DestroyTexture(it->second.copy.texture);
        bytes_ -= Bytes(it->second.copy);
      }
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = seen_.begin(); it != seen_.end();)
    it = frame_ - it->second > static_cast<uint64_t>(keepFrames) ? seen_.erase(it) : std::next(it);
  ++frame_;
}

}  // namespace engine
