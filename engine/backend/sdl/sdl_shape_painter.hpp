#pragma once
#include <SDL_render.h>

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DrawItem;

// Draws quads as triangles with an SDL renderer: radial fills (and turned solid quads),
// and plain discs for untextured particles.
class SdlShapePainter {
 public:
  explicit SdlShapePainter(SDL_Renderer* renderer) : renderer_(renderer) {}
  // The item's quad, or the part of it its radial fill covers, in its colour, textured with
  // `texture` (untinted) when given.
  void Radial(const DrawItem& item, SDL_Texture* texture);
  // A disc filling the item's quad, in its colour.
  void Disc(const DrawItem& item);

 private:
  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine
