#pragma once
#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <filesystem>
#include <memory>

#include "engine/backend/sdl/sdl_shape_painter.hpp"
#include "engine/backend/sdl/sdl_text_cache.hpp"
#include "engine/backend/sdl/sdl_texture_cache.hpp"
#include "engine/backend/sdl/sdl_transform_cache.hpp"
#include "engine/math/vec.hpp"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Log;
class Texture;
struct DrawItem;

// Draws resolved draw items with an SDL renderer: textured and solid quads (tint, alpha,
// rotation, mirroring, radial fills as triangles), plain discs for untextured particles,
// and text labels. Owns the renderer's texture and label copies.
class SdlPainter {
 public:
  // `software`: the renderer is SDL's software one, where turned and scaled pictures are
  // worth caching in their final shape.
  SdlPainter(SDL_Renderer* renderer, Log& log, std::filesystem::path fontFile, bool software = false);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void Paint(const DrawItem& item);
  // Painting the item sets every pixel of `area` (whole screen pixels) to its own opaque
  // pixels, whatever lay under them: what is drawn before it there is never seen.
  bool Covers(const DrawItem& item, const SDL_Rect& area);
  // The item stays on the screen but is not drawn again this frame: its copies are kept.
  void Keep(const DrawItem& item);
  // Where an upright label puts pixels (screen pixels, whole, x, y the top-left corner):
  // its ink's rectangle rather than the item's, and the whole rendered label's (mostly
  // clear, as wide as its wrapping); false for other items.
  bool TextBounds(const DrawItem& item, Rect& ink, Rect& label);
  // Where the item can put pixels (screen pixels, x, y the top-left corner): FrameDiff's
  // bounds, narrowed to a label's ink or to what shows of a picture once its copy is known.
  Rect Bounds(const DrawItem& item);
  // A picture stretched over `where` (screen pixels, x, y its top-left corner) at `alpha`.
  void PaintPicture(const std::shared_ptr<Texture>& texture, Rect where, float alpha);
  // Paints `under` and then the picture as PaintPicture would over it, the same pixels in
  // one pass, where that can be: `under` covers the clip (see Covers) and the picture fades
  // (alpha below 1) at whole pixels. False (nothing drawn) otherwise: paint them one by one.
  bool PaintUnderPicture(const DrawItem& under, const std::shared_ptr<Texture>& texture, Rect where, float alpha);
  // After each drawn frame: lets go of copies nobody draws any more.
  void EndFrame();

  // The surface the software renderer draws into, when pictures may be drawn into it
  // directly (null: none, everything goes through the renderer).
  void SetTarget(SDL_Surface* surface) { target_ = surface; }

  // The screen pixels (whole ones) that the item, or the picture stretched over `where`,
  // paints fully opaque; empty when that is not known: only upright solid rectangles and
  // upright pictures at full alpha whose every pixel is opaque count. Finding out uploads
  // the picture if it is not yet, so ask only about what is shown.
  Rect OpaqueArea(const DrawItem& item);
  // Screen pixels (whole ones) that the item surely paints with its own opaque pixels, the
  // same on every frame while it stays as it is: the opaque core of an upright, untinted
  // picture drawn from a kept shaped copy (a popup's frame); empty otherwise.
  Rect OpaqueCore(const DrawItem& item);
  Rect OpaqueArea(const std::shared_ptr<Texture>& texture, Rect where, float alpha);

  SdlTextCache& text() { return text_; }
  SdlTextureCache& textures() { return textures_; }
  SdlTransformCache& transforms() { return transforms_; }

 private:
  void PaintQuad(const DrawItem& item);
  // The clip in target pixels when pictures can be drawn into the target by hand now.
  bool Clip(SDL_Rect& clip) const;
  // A translucent solid rectangle covering the clip, filled by hand; false when it cannot be.
  bool FillBlended(const DrawItem& item, SDL_Color c);
  // A readable copy (or its `part`) blended at `at`, its own size, tinted, by hand (with
  // `plain`, an opaque one untinted, copied without blending): the same pixels as SDL's copy,
  // several times faster. False (nothing drawn) when it cannot be.
  bool BlendByHand(SDL_Texture* copy, const SDL_Rect& at, SDL_Color tint, const SDL_Rect* part = nullptr,
                   bool plain = false);
  void PaintText(const DrawItem& item);
  // The item's label and where it goes (x, y its top-left corner).
  SdlTextCache::Label LabelOf(const DrawItem& item, Rect& where);
  // The cached shape of a textured quad, when it is turned, mirrored or scaled.
  static SDL_Rect CopyPlace(const DrawItem& item, const SdlTransformCache::Copy& copy);
  static bool ShapeOf(const DrawItem& item, uint64_t picture, SdlTransformCache::Shape& out);
  bool SurelyOpaque(const std::shared_ptr<Texture>& texture);

  SDL_Renderer* renderer_;
  SdlTextureCache textures_;
  SdlTextCache text_;
  SdlTransformCache transforms_;
  SdlShapePainter shapes_;
  bool software_;
  SDL_Surface* target_ = nullptr;
  SDL_Surface* scratch_ = nullptr;  // a stretched picture's pixels, to fade by hand
  bool scratch_used_ = false;       // this frame
};

}  // namespace engine
