#pragma once
#include <SDL_rect.h>
#include <SDL_stdinc.h>

#include <cstdint>

#include "engine/backend/sdl/sdl_transform_cache.hpp"

namespace engine {

class VisibleRows;

// Nearest-pixel sampling of a turned, scaled, mirrored picture, row by row of its copy (the
// turned picture's bounding box). Each copy pixel's centre turned back by the angle lands
// in the upright destination rectangle (the shape's width x height about the copy's
// centre), which maps onto the source rectangle; pixels landing outside it are clear.
class TurnedSampler {
 public:
  // `pixels`, `pitch` bytes a row: the whole source picture (ARGB8888); the copy is
  // width x height. `visible`, when given, is the whole picture's (it must outlive the
  // sampler): Blend then leaves out what lies outside its rows' runs.
  TurnedSampler(const SdlTransformCache::Shape& shape, const void* pixels, int pitch, int width, int height,
                const VisibleRows* visible = nullptr);
  // The copy's row `y` into `row` (width pixels).
  void Copy(int y, Uint32* row) const;
  // The copy's row `y`, its pixels from x = from to x = to, each Over the pixel of `row`
  // (indexed as the copy is) there.
  void Blend(int y, Uint32* row, int from, int to) const;

 private:
  // Row y's source position at x = 0 and the run [lo, hi) of the row inside the source.
  void Row(int y, int64_t& u, int64_t& v, int& lo, int& hi) const;
  const Uint32* Address(int64_t u, int64_t v) const;
  // Narrows [lo, hi) of the row starting at (u, v) to the pixels whose source column lies
  // inside the union of the visible runs of the source rows the part crosses: those
  // outside are clear.
  void Narrow(int64_t u, int64_t v, int& lo, int& hi) const;

  const Uint8* base_ = nullptr;  // the source rectangle's top-left pixel
  int pitch_ = 0;
  SDL_Rect src_{};
  bool flipX_ = false, flipY_ = false;
  double c_ = 1, sn_ = 0, cx_ = 0, cy_ = 0, hw_ = 0, hh_ = 0, sx_ = 1, sy_ = 1;
  // Along a row the source position moves by a fixed step: source pixels, 16.16 fixed point.
  int64_t du_ = 0, dv_ = 0, limitU_ = 0, limitV_ = 0;
  // A few rows further down (see kRowsAhead), the source position moves by this much.
  int64_t aheadU_ = 0, aheadV_ = 0;
  int width_ = 0;  // of the copy
  bool gather_ = false;  // positions and offsets fit the vector lanes
  const VisibleRows* visible_ = nullptr;
};

}  // namespace engine
