#pragma once
#include <SDL.h>

// A surface in memory with SDL's software renderer drawing on it; both go with it.
struct SoftwareTarget {
  explicit SoftwareTarget(int w = 64, int h = 64)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;

  SDL_Surface* surface;
  SDL_Renderer* renderer;
};
