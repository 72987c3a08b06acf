#include "engine/backend/sdl/nearest_scale.hpp"

#include <SDL.h>

#include <cstdint>

namespace engine {

std::vector<int> NearestScale::Axis(int from, int to, bool vertical) {
  if (from <= 0 || to <= 0) return {};
  // Each source pixel holds its own index; the stretched strip says which one each
  // destination pixel took. The axis is stretched on its own: nearest-pixel scaling picks
  // rows and columns independently.
  SDL_Surface* in = SDL_CreateRGBSurfaceWithFormat(0, vertical ? 1 : from, vertical ? from : 1, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, vertical ? 1 : to, vertical ? to : 1, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
  std::vector<int> map;
  if (in && out) {
    auto pixel = [](SDL_Surface* s, int i, bool down) -> Uint32* {
      auto* base = static_cast<Uint8*>(s->pixels);
      return down ? reinterpret_cast<Uint32*>(base + static_cast<ptrdiff_t>(i) * s->pitch)
                  : reinterpret_cast<Uint32*>(base) + i;
    };
    for (int i = 0; i < from; ++i) *pixel(in, i, vertical) = static_cast<Uint32>(i);
    if (SDL_SoftStretch(in, nullptr, out, nullptr) == 0) {
      map.resize(static_cast<size_t>(to));
      for (int i = 0; i < to; ++i) {
        const Uint32 at = *pixel(out, i, vertical);
        if (at >= static_cast<Uint32>(from)) {  // not a stretch we understand
          map.clear();
          break;
        }
        map[static_cast<size_t>(i)] = static_cast<int>(at);
      }
    }
  }
  if (in) SDL_FreeSurface(in);
  if (out) SDL_FreeSurface(out);
  return map;
}

}  // namespace engine
