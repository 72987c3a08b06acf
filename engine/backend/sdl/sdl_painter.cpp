#include "engine/backend/sdl/sdl_painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/image/texture.hpp"
#include "engine/ui/draw_item.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
SDL_FRect ToSdl(Rect r) { return {r.x, r.y, r.width, r.height}; }
SDL_RendererFlip Flip(const DrawItem& item) {
  int f = SDL_FLIP_NONE;
  if (item.flipX) f |= SDL_FLIP_HORIZONTAL;
  if (item.flipY) f |= SDL_FLIP_VERTICAL;
  return static_cast<SDL_RendererFlip>(f);
}
bool IsRadial(FillMethod m) {
  return m == FillMethod::Radial90 || m == FillMethod::Radial180 || m == FillMethod::Radial360;
}
// A point of the item's quad at fractions (u from the left, v from the bottom).
Vec2 At(const DrawItem& item, float u, float v) {
  Vec2 bottom = Lerp(item.corners[3], item.corners[2], u);
  Vec2 top = Lerp(item.corners[0], item.corners[1], u);
  return Lerp(bottom, top, v);
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, Log& log, std::filesystem::path fontFile, bool software)
    : renderer_(renderer),
      textures_(renderer, log, software),
      text_(renderer, std::move(fontFile), log),
      transforms_(renderer),
      software_(software) {}

void SdlPainter::EndFrame() {
  // A sprite animation's frames come round within a second (Kiblo's idle: 12 at 16 a
  // second): their copies outlive a cycle, so they are made once, not on every lap.
  constexpr int kKeepFrames = 60;
  transforms_.Sweep(kKeepFrames);
  textures_.Sweep(kKeepFrames);
  text_.Sweep();
}

bool SdlPainter::ShapeOf(const DrawItem& item, uint64_t picture, SdlTransformCache::Shape& out) {
  SDL_Rect src{static_cast<int>(std::lround(item.sourceRect.x)), static_cast<int>(std::lround(item.sourceRect.y)),
               static_cast<int>(std::lround(item.sourceRect.width)),
               static_cast<int>(std::lround(item.sourceRect.height))};
  int w = static_cast<int>(std::lround(item.dest.width)), h = static_cast<int>(std::lround(item.dest.height));
  int angle = static_cast<int>(std::lround(std::fmod(item.angle, 360.0f) * 100));
  if (angle == 0 && !item.flipX && !item.flipY && w == src.w && h == src.h) return false;  // a plain copy already
  out = {picture, src, w, h, angle, item.flipX, item.flipY};
  return true;
}

void SdlPainter::Paint(const DrawItem& item) {
  if (item.color.a <= 0) return;
  if (item.kind == DrawKind::Text) return PaintText(item);
  if (!item.texture && item.source == DrawSource::Particle) return PaintDisc(item);
  PaintQuad(item);
}

void SdlPainter::Keep(const DrawItem& item) {
  if (item.kind == DrawKind::Text) {
    text_.Keep(Text::ShownText(item.text, item.richText, item.visibleCharacters), item.fontPixels,
               item.dest.width, item.alignment);
  } else if (item.texture) {
    SdlTransformCache::Shape shape;
    const uint64_t picture = textures_.Id(item.texture);
    const bool shaped = software_ && picture && ShapeOf(item, picture, shape) && transforms_.Keep(shape);
    if (!shaped) textures_.Keep(item.texture);  // on the screen as itself
  }
}

void SdlPainter::PaintQuad(const DrawItem& item) {
  SDL_Color c = ToSdl(item.color);
  SDL_FRect dst = ToSdl(item.dest);
  if (!item.texture) {
    if (IsRadial(item.fill.method)) return PaintRadial(item, nullptr);
    if (item.angle == 0) {
      SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    return PaintRadial(item, nullptr);  // a turned solid quad: the same triangles, fully covered
  }
  if (IsRadial(item.fill.method)) {
    if (SDL_Texture* tex = textures_.Get(item.texture)) PaintRadial(item, tex);
    return;
  }
  SDL_Rect src{static_cast<int>(std::lround(item.sourceRect.x)), static_cast<int>(std::lround(item.sourceRect.y)),
               static_cast<int>(std::lround(item.sourceRect.width)),
               static_cast<int>(std::lround(item.sourceRect.height))};
  if (src.w <= 0 || src.h <= 0) {
    textures_.Id(item.texture);  // still on the screen, as far as its copy goes
    return;
  }
  SdlTransformCache::Shape shape;
  if (software_) {
    // Drawn from its shaped copy, the picture's own copy is not needed (nor uploaded).
    const uint64_t picture = textures_.Id(item.texture);
    if (picture && ShapeOf(item, picture, shape)) {
      bool made = false;
      // The part of an upright copy's box that is on the screen (a large one keeps only that).
      SDL_Rect visible{0, 0, 0, 0};
      int screen_w = 0, screen_h = 0;
      if (shape.angle == 0 && SDL_GetRendererOutputSize(renderer_, &screen_w, &screen_h) == 0) {
        const SDL_Rect box{static_cast<int>(std::lround(dst.x + dst.w / 2 - static_cast<float>(shape.width) / 2)),
                           static_cast<int>(std::lround(dst.y + dst.h / 2 - static_cast<float>(shape.height) / 2)),
                           shape.width, shape.height};
        const SDL_Rect screen{0, 0, screen_w, screen_h};
        if (SDL_IntersectRect(&box, &screen, &visible)) {
          visible.x -= box.x;
          visible.y -= box.y;
        }
      }
      SdlTransformCache::Copy copy = transforms_.Find(
          shape,
          [&] {
            made = true;
            return textures_.Get(item.texture);
          },
          visible.w > 0 ? &visible : nullptr);
      // A large picture drawn only in shaped copies needs its own copy no longer.
      if (made && copy.texture) textures_.LetGoLarge(item.texture);
      if (copy.texture) {
        // An opaque picture, upright and untinted, is copied without blending: the same pixels, faster.
        const bool plain = shape.angle == 0 && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 &&
                           textures_.Opaque(item.texture);
        SDL_SetTextureBlendMode(copy.texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(copy.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(copy.texture, c.a);
        SDL_Rect at{static_cast<int>(std::lround(dst.x + dst.w / 2 - static_cast<float>(copy.width) / 2)) + copy.part.x,
                    static_cast<int>(std::lround(dst.y + dst.h / 2 - static_cast<float>(copy.height) / 2)) + copy.part.y,
                    copy.part.w, copy.part.h};
        SDL_RenderCopy(renderer_, copy.texture, nullptr, &at);
        return;
      }
    }
  }
  SDL_Texture* tex = textures_.Get(item.texture);
  if (!tex) return;
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  // The rotate path costs several times a plain scaled copy in software: only when needed.
  if (item.angle == 0 && !item.flipX && !item.flipY)
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, item.angle, nullptr, Flip(item));
}

void SdlPainter::PaintRadial(const DrawItem& item, SDL_Texture* tex) {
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
    auto covered = [&](int i, int j) {
      return item.fill.Covers({(static_cast<float>(i) + 0.5f) / kCells, (static_cast<float>(j) + 0.5f) / kCells});
    };
    for (int j = 0; j < kCells; ++j) {
      for (int i = 0; i < kCells;) {
        if (!covered(i, j)) {
          ++i;
          continue;
        }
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
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void SdlPainter::PaintDisc(const DrawItem& item) {
  constexpr int kSegments = 20;
  SDL_Color c = ToSdl(item.color);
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
  for (int k = 0; k < kSegments; ++k) vertices_.insert(vertices_.end(), {mid, point(k), point(k + 1)});
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void SdlPainter::PaintText(const DrawItem& item) {
  std::string shown = Text::ShownText(item.text, item.richText, item.visibleCharacters);
  float scale = 1;
  SdlTextCache::Label label = text_.Get(shown, item.fontPixels, item.dest.width, item.alignment, &scale);
  if (!label.texture) return;
  const Rect& d = item.dest;
  float w = static_cast<float>(label.width) * scale, h = static_cast<float>(label.height) * scale;
  int a = static_cast<int>(item.alignment);
  int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  float x = d.x + (d.width - w) * 0.5f * static_cast<float>(column);
  float y = d.y + (d.height - h) * 0.5f * static_cast<float>(row);
  SDL_FRect dst{x, y, w, h};
  SDL_Color c = ToSdl(item.color);
  SDL_SetTextureColorMod(label.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(label.texture, c.a);
  if (item.angle == 0) {
    SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
  } else {
    SDL_FPoint pivot{d.x + d.width / 2 - x, d.y + d.height / 2 - y};  // the label turns with its rectangle
    SDL_RenderCopyExF(renderer_, label.texture, nullptr, &dst, item.angle, &pivot, SDL_FLIP_NONE);
  }
}

void SdlPainter::PaintPicture(const std::shared_ptr<Texture>& texture, Rect where, float alpha) {
  SDL_Texture* tex = textures_.Get(texture);
  if (!tex || alpha <= 0) return;
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, Channel(alpha));
  SDL_FRect dst = ToSdl(where);
  SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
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
  if (!textures_.OpacityKnown(texture) && !textures_.Get(texture)) return false;
  return textures_.Opaque(texture);
}

Rect SdlPainter::OpaqueArea(const DrawItem& item) {
  if (item.kind != DrawKind::Quad || !item.texture || Channel(item.color.a) != 255 || item.angle != 0 ||
      IsRadial(item.fill.method))
    return {};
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

}  // namespace engine
