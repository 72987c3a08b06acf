#pragma once
#include <memory>
#include <string>

#include "engine/image/texture.hpp"
#include "engine/math/vec.hpp"

namespace engine {

// A rectangle of a texture shown as one picture, with its pivot and scale in the world.
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;                  // in texture pixels, y from the bottom like the pivot
  Vec2 pivot{0.5f, 0.5f};    // fraction of the rectangle
  float pixelsPerUnit = 100;
  std::string name;

  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> t, Vec2 pivot = {0.5f, 0.5f},
                                             float ppu = 100, std::string name = {}) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
    s->texture = std::move(t);
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    s->name = std::move(name);
    return s;
  }
  // Bounds in world units around the pivot (before the object's transform).
  Rect bounds() const {
    float w = rect.width / pixelsPerUnit, h = rect.height / pixelsPerUnit;
    return {-pivot.x * w, -pivot.y * h, w, h};
  }
  // Alpha at a point given as fractions of the rectangle (0,0 bottom left).
  float AlphaAtFraction(Vec2 f) const {
    if (!texture) return 1;
    int x = static_cast<int>(rect.x + f.x * rect.width);
    int y_from_bottom = static_cast<int>(rect.y + f.y * rect.height);
    return texture->AlphaAt(x, texture->height() - 1 - y_from_bottom);
  }
};

}  // namespace engine
