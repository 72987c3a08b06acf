// SdlPainter's drawing of a picture fading out over the picture under it in one pass (the
// intro video's end over the first intro picture).
#include <SDL.h>

#include <cmath>

#include "engine/backend/sdl/sdl_item_values.hpp"
#include "engine/backend/sdl/sdl_painter.hpp"
#include "engine/backend/sdl/software_blend.hpp"
#include "engine/image/texture.hpp"
#include "engine/ui/draw_item.hpp"

namespace engine {

namespace {
bool Readable(SDL_Texture* texture, int& w, int& h) {
  Uint32 format = 0;
  int access = 0;
  return SDL_QueryTexture(texture, &format, &access, &w, &h) == 0 && format == SDL_PIXELFORMAT_ARGB8888 &&
         access == SDL_TEXTUREACCESS_STREAMING;
}
bool Within(const SDL_Rect& inner, const SDL_Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

bool SdlPainter::PaintUnderPicture(const DrawItem& under, const std::shared_ptr<Texture>& texture, Rect where,
                                   float alpha) {
  // The picture as PaintPicture fades it by hand: below full alpha, at whole pixels.
  const Uint8 a = sdl_item::Channel(alpha);
  auto whole = [](float v) { return v == std::floor(v); };
  SDL_Rect clip;
  if (!texture || alpha <= 0 || a == 255 || !whole(where.x) || !whole(where.y) || !whole(where.width) ||
      !whole(where.height) || !Clip(clip))
    return false;
  // The one under it as PaintQuad copies it: from its kept upright copy, without blending,
  // over all of the clip.
  if (!Covers(under, clip)) return false;
  SdlTransformCache::Shape shape;
  SdlTransformCache::Copy copy;
  if (!ShapeOf(under, textures_.Id(under.texture), shape) || !transforms_.Kept(shape, copy)) return false;
  const SDL_Rect at = CopyPlace(under, copy);
  // A copy that holds only part of its box serves while what shows of the box stays in it.
  int screen_w = 0, screen_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &screen_w, &screen_h) != 0) return false;
  const SDL_Rect box{at.x - copy.part.x, at.y - copy.part.y, copy.width, copy.height}, screen{0, 0, screen_w, screen_h};
  SDL_Rect visible{};
  if (!SDL_IntersectRect(&box, &screen, &visible)) return false;
  visible.x -= box.x, visible.y -= box.y;
  if (!Within(visible, copy.part)) return false;

  SDL_Texture* tex = textures_.Get(texture);
  int w = 0, h = 0, cw = 0, ch = 0;
  if (!tex || !Readable(tex, w, h) || !Readable(copy.texture, cw, ch) || cw != at.w || ch != at.h) return false;
  void* pixels = nullptr;
  void* below = nullptr;
  int pitch = 0, below_pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
  if (SDL_LockTexture(copy.texture, nullptr, &below, &below_pitch) != 0) {
    SDL_UnlockTexture(tex);
    return false;
  }
  SDL_RenderFlush(renderer_);  // what was drawn before lies under them
  const SoftwareBlend::Under place{at, below, below_pitch};
  const SDL_Rect to{static_cast<int>(where.x), static_cast<int>(where.y), static_cast<int>(where.width),
                    static_cast<int>(where.height)};
  const bool done =
      to.w == w && to.h == h
          ? SoftwareBlend::FadedOver(target_, {to.x, to.y}, w, h, pixels, pitch, place, clip, a)
          : SoftwareBlend::FadedStretched(target_, to, w, h, pixels, pitch, clip, a, scratch_, &place);
  scratch_used_ = scratch_used_ || (done && to.w != w);
  SDL_UnlockTexture(copy.texture);
  SDL_UnlockTexture(tex);
  if (done) transforms_.Keep(shape);  // drawn from, as PaintQuad's Find counts it
  return done;
}

}  // namespace engine
