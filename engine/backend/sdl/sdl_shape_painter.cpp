/*
 * Turns an item's four corners into coloured triangles for SDL_RenderGeometry, so a turned quad
 * needs no case of its own. Radial emits the whole quad as two triangles or, for a radial fill,
 * samples a grid and emits only the covered stretches; Disc emits a fan around the centre. Both
 * build their list in the shared `vertices_`, cleared at the start of each call so that its memory
 * is reused.
 */
#include "engine/backend/sdl/sdl_shape_painter.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/backend/sdl/sdl_item_values.hpp"
#include "engine/image/texture.hpp"
#include "engine/ui/draw_item.hpp"

namespace engine {

namespace {
using sdl_item::IsRadial;
using sdl_item::ToSdl;
// A point of the item's quad at fractions (u from the left, v from the bottom).
Vec2 At(const DrawItem& item, float u, float v) {
  // Corners run clockwise from the top left, so 3 to 2 is the bottom edge and 0 to 1 the top one.
  Vec2 bottom = Lerp(item.corners[3], item.corners[2], u);
  Vec2 top = Lerp(item.corners[0], item.corners[1], u);
  return Lerp(bottom, top, v);
}
}  // namespace

void SdlShapePainter::Radial(const DrawItem& item, SDL_Texture* tex) {
  // The quad cut into a grid; each row's covered cells become one strip of two triangles.
  constexpr int kCells = 48;
  SDL_Color c = ToSdl(item.color);
  float tw = 1, th = 1;
  if (item.texture) {
    tw = static_cast<float>(item.texture->width());
    th = static_cast<float>(item.texture->height());
  }
  const Rect& s = item.sourceRect;
  auto vertex = [&](float u, float v) {
    Vec2 p = At(item, u, v);
    SDL_Vertex out{};
    out.position = {p.x, p.y};
    out.color = c;
    // `v` grows upwards but texture rows grow downwards, hence 1 - v: v = 1 reads the source's top
    // row, s.y.
    out.tex_coord = {(s.x + u * s.width) / tw, (s.y + (1 - v) * s.height) / th};
    return out;
  };
  vertices_.clear();
  auto quad = [&](float u0, float v0, float u1, float v1) {
    SDL_Vertex a = vertex(u0, v0), b = vertex(u1, v0), d = vertex(u1, v1), e = vertex(u0, v1);
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
  };
  if (!IsRadial(item.fill.method)) {
    quad(0, 0, 1, 1);
  } else {
    // A cell counts as a whole by its centre, so a slanted fill edge is stepped by 1/48 of the
    // quad.
    auto covered = [&](int i, int j) {
      return item.fill.Covers({(static_cast<float>(i) + 0.5f) / kCells, (static_cast<float>(j) + 0.5f) / kCells});
    };
    for (int j = 0; j < kCells; ++j) {
      for (int i = 0; i < kCells;) {
        if (!covered(i, j)) {
          ++i;
          continue;
        }
        // `end` stops one past the run: covered cells 10 to 19 give one quad from 10/48 to 20/48.
        int end = i;
        while (end < kCells && covered(end, j)) ++end;
        quad(static_cast<float>(i) / kCells, static_cast<float>(j) / kCells, static_cast<float>(end) / kCells,
             static_cast<float>(j + 1) / kCells);
        i = end;
      }
    }
  }
  if (vertices_.empty()) return;
  if (tex) {
    // The vertices already carry the tint; modulation left on the texture by an earlier draw must
    // not add to it.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void SdlShapePainter::Disc(const DrawItem& item) {
  constexpr int kSegments = 20;
  SDL_Color c = ToSdl(item.color);
  // Half-axes taken from the corners make the disc an ellipse in an oblong quad, turned with it.
  Vec2 centre = (item.corners[0] + item.corners[2]) * 0.5f;
  Vec2 ax = (item.corners[1] - item.corners[0]) * 0.5f;  // half the width, along the quad
  Vec2 ay = (item.corners[3] - item.corners[0]) * 0.5f;
  vertices_.clear();
  auto point = [&](int k) {
    float a = 2 * 3.14159265f * static_cast<float>(k) / kSegments;
    Vec2 p = centre + ax * std::cos(a) + ay * std::sin(a);
    SDL_Vertex v{};
    v.position = {p.x, p.y};
    v.color = c;
    return v;
  };
  SDL_Vertex mid{};
  mid.position = {centre.x, centre.y};
  mid.color = c;
  // The last triangle uses point(20), a full turn, which closes the disc at point(0).
  for (int k = 0; k < kSegments; ++k) vertices_.insert(vertices_.end(), {mid, point(k), point(k + 1)});
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}


}  // namespace engine
