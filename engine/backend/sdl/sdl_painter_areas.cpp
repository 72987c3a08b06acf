// SdlPainter's answers about where items put pixels and which they cover, for the frame's
// damage drawing.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/frame_diff.hpp"
#include "engine/backend/sdl/sdl_item_values.hpp"
#include "engine/backend/sdl/sdl_painter.hpp"
#include "engine/image/texture.hpp"
#include "engine/ui/draw_item.hpp"

namespace engine {

using sdl_item::Channel;
using sdl_item::IsRadial;
using sdl_item::ToSdl;

bool SdlPainter::Covers(const DrawItem& item, const SDL_Rect& area) {
  // Only what PaintQuad draws without blending: an opaque solid rectangle, upright (a pixel
  // inside its edges, however SDL rounds them), or an opaque picture, untinted, upright,
  // from a shaped copy already kept.
  if (!software_ || item.kind != DrawKind::Quad || IsRadial(item.fill.method)) return false;
  const SDL_Color c = ToSdl(item.color);
  if (!item.texture) {
    const Rect& d = item.dest;
    return item.source != DrawSource::Particle && item.angle == 0 && c.a == 255 &&
           d.x <= static_cast<float>(area.x) - 1 && d.y <= static_cast<float>(area.y) - 1 &&
           d.x + d.width >= static_cast<float>(area.x + area.w) + 1 &&
           d.y + d.height >= static_cast<float>(area.y + area.h) + 1;
  }
  if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255 || !textures_.Opaque(item.texture)) return false;
  SdlTransformCache::Shape shape;
  const uint64_t picture = textures_.Id(item.texture);
  if (!picture || !ShapeOf(item, picture, shape) || shape.angle != 0) return false;
  SdlTransformCache::Copy copy;
  if (!transforms_.Kept(shape, copy)) return false;
  const SDL_Rect at = CopyPlace(item, copy);
  return at.x <= area.x && at.y <= area.y && at.x + at.w >= area.x + area.w && at.y + at.h >= area.y + area.h;
}


bool SdlPainter::TextBounds(const DrawItem& item, Rect& out, Rect& label_rect) {
  if (item.kind != DrawKind::Text || item.angle != 0) return false;
  Rect where;
  SdlTextCache::Label label = LabelOf(item, where);
  if (!label.texture || label.inkWidth <= 0 || label.width <= 0 || label.height <= 0) {
    out = label_rect = {item.dest.x, item.dest.y, 0, 0};  // draws nothing
    return true;
  }
  label_rect = {std::floor(where.x) - 2, std::floor(where.y) - 2, std::ceil(where.x + where.width) - std::floor(where.x) + 4,
                std::ceil(where.y + where.height) - std::floor(where.y) + 4};
  // The ink scaled as the label is; whole pixels, two wider on each side than SDL's
  // rounding of the label's place and scaling.
  const float sx = where.width / static_cast<float>(label.width), sy = where.height / static_cast<float>(label.height);
  const float x0 = where.x + static_cast<float>(label.inkX) * sx, y0 = where.y + static_cast<float>(label.inkY) * sy;
  const float x1 = x0 + static_cast<float>(label.inkWidth) * sx, y1 = y0 + static_cast<float>(label.inkHeight) * sy;
  out = {std::floor(x0) - 2, std::floor(y0) - 2, std::ceil(x1) - std::floor(x0) + 4, std::ceil(y1) - std::floor(y0) + 4};
  return true;
}

Rect SdlPainter::Bounds(const DrawItem& item) {
  Rect ink, label;
  if (TextBounds(item, ink, label)) return ink;
  int vx = 0, vy = 0, vw = 0, vh = 0;
  const Rect& s = item.sourceRect;
  if (!software_ || item.kind != DrawKind::Quad || !item.texture || IsRadial(item.fill.method) || s.width <= 0 ||
      s.height <= 0 || !textures_.Visible(item.texture, vx, vy, vw, vh))
    return FrameDiff::Bounds(item);
  // What shows of the shown part, as fractions of it from its top-left corner...
  const float u0 = std::clamp((static_cast<float>(vx) - s.x) / s.width, 0.0f, 1.0f);
  const float u1 = std::clamp((static_cast<float>(vx + vw) - s.x) / s.width, 0.0f, 1.0f);
  const float t0 = std::clamp((static_cast<float>(vy) - s.y) / s.height, 0.0f, 1.0f);
  const float t1 = std::clamp((static_cast<float>(vy + vh) - s.y) / s.height, 0.0f, 1.0f);
  if (vw <= 0 || u1 <= u0 || t1 <= t0) return {item.dest.x, item.dest.y, 0, 0};  // draws nothing
  // ...and where those land: the item's corners are where the picture's own corners do.
  const Vec2 across = item.corners[1] - item.corners[0], down = item.corners[3] - item.corners[0];
  DrawItem part;
  part.corners[0] = item.corners[0] + across * u0 + down * t0;
  part.corners[1] = item.corners[0] + across * u1 + down * t0;
  part.corners[2] = item.corners[0] + across * u1 + down * t1;
  part.corners[3] = item.corners[0] + across * u0 + down * t1;
  Rect b = FrameDiff::Bounds(part);
  // A pixel further on each side: a scaled copy's pixels come from the nearest source pixel.
  return {b.x - 1, b.y - 1, b.width + 2, b.height + 2};
}


namespace {
bool Whole(float v) { return std::abs(v - std::round(v)) < 1e-3f; }
// The pixels surely covered by a rectangle drawn at `r`: all of them when its edges are
// whole, else those a pixel inside.
Rect Inner(const Rect& r) {
  if (Whole(r.x) && Whole(r.y) && Whole(r.width) && Whole(r.height))
    return {std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height)};
  const float x0 = std::ceil(r.x) + 1, y0 = std::ceil(r.y) + 1;
  const float x1 = std::floor(r.x + r.width) - 1, y1 = std::floor(r.y + r.height) - 1;
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

bool SdlPainter::SurelyOpaque(const std::shared_ptr<Texture>& texture) {
  if (!textures_.OpacityKnown(texture) && !textures_.Survey(texture) && !textures_.Get(texture)) return false;
  return textures_.Opaque(texture);
}

Rect SdlPainter::OpaqueArea(const DrawItem& item) {
  if (item.kind != DrawKind::Quad || Channel(item.color.a) != 255 || item.angle != 0 || IsRadial(item.fill.method))
    return {};
  // An opaque solid rectangle (a full-screen ad's backdrop) is filled without blending.
  if (!item.texture) return item.source == DrawSource::Particle ? Rect{} : Inner(item.dest);
  if (std::lround(item.sourceRect.width) <= 0 || std::lround(item.sourceRect.height) <= 0) return {};
  const uint64_t picture = textures_.Id(item.texture);
  if (!picture) return {};
  Rect area = Inner(item.dest);
  SdlTransformCache::Shape shape;
  if (software_ && ShapeOf(item, picture, shape)) {
    if (shape.angle != 0) return {};
    // Where PaintQuad puts the shaped copy.
    area = {std::round(item.dest.x + item.dest.width / 2 - static_cast<float>(shape.width) / 2),
            std::round(item.dest.y + item.dest.height / 2 - static_cast<float>(shape.height) / 2),
            static_cast<float>(shape.width), static_cast<float>(shape.height)};
  }
  if (area.width <= 0 || area.height <= 0 || !SurelyOpaque(item.texture)) return {};
  return area;
}

Rect SdlPainter::OpaqueArea(const std::shared_ptr<Texture>& texture, Rect where, float alpha) {
  if (!texture || Channel(alpha) != 255) return {};
  Rect area = Inner(where);
  if (area.width <= 0 || area.height <= 0 || !SurelyOpaque(texture)) return {};
  return area;
}


Rect SdlPainter::OpaqueCore(const DrawItem& item) {
  if (!software_ || item.kind != DrawKind::Quad || !item.texture || item.angle != 0 || IsRadial(item.fill.method))
    return {};
  const SDL_Color c = ToSdl(item.color);
  if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return {};
  SdlTransformCache::Shape shape;
  const uint64_t picture = textures_.Id(item.texture);
  SdlTransformCache::Copy copy;
  SDL_Rect core;
  if (!picture || !ShapeOf(item, picture, shape) || shape.angle != 0 || !transforms_.Kept(shape, copy) ||
      !transforms_.OpaqueCore(shape, core))
    return {};
  const SDL_Rect at = CopyPlace(item, copy);
  return {static_cast<float>(at.x + core.x), static_cast<float>(at.y + core.y), static_cast<float>(core.w),
          static_cast<float>(core.h)};
}

}  // namespace engine
