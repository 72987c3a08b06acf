#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/backend/sdl/sdl_text_cache.hpp"
#include "engine/backend/sdl/sdl_texture_cache.hpp"
#include "engine/backend/sdl/sdl_transform_cache.hpp"
#include "engine/math/vec.hpp"

struct SDL_Renderer;
struct SDL_Vertex;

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

  void Paint(const DrawItem& item);
  // The item stays on the screen but is not drawn again this frame: its copies are kept.
  void Keep(const DrawItem& item);
  // A picture stretched over `where` (screen pixels, x, y its top-left corner) at `alpha`.
  void PaintPicture(const std::shared_ptr<Texture>& texture, Rect where, float alpha);
  // After each drawn frame: lets go of copies nobody draws any more.
  void EndFrame();

  // The screen pixels (whole ones) that the item, or the picture stretched over `where`,
  // paints fully opaque; empty when that is not known: only upright pictures at full alpha
  // whose every pixel is opaque count. Finding out uploads the picture if it is not yet,
  // so ask only about what is shown.
  Rect OpaqueArea(const DrawItem& item);
  Rect OpaqueArea(const std::shared_ptr<Texture>& texture, Rect where, float alpha);

  SdlTextCache& text() { return text_; }
  SdlTextureCache& textures() { return textures_; }
  SdlTransformCache& transforms() { return transforms_; }

 private:
  void PaintQuad(const DrawItem& item);
  void PaintRadial(const DrawItem& item, SDL_Texture* texture);
  void PaintDisc(const DrawItem& item);
  void PaintText(const DrawItem& item);
  // The cached shape of a textured quad, when it is turned, mirrored or scaled.
  static bool ShapeOf(const DrawItem& item, uint64_t picture, SdlTransformCache::Shape& out);
  bool SurelyOpaque(const std::shared_ptr<Texture>& texture);

  SDL_Renderer* renderer_;
  SdlTextureCache textures_;
  SdlTextCache text_;
  SdlTransformCache transforms_;
  bool software_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine
