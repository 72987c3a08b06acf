#include "engine/backend/sdl/frame_diff.hpp"

#include <algorithm>
#include <cmath>

#include "engine/image/texture.hpp"
#include "engine/ui/draw_list.hpp"

namespace engine {

namespace {
struct Area {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty = true;
  void Add(Rect r) {
    if (r.width <= 0 || r.height <= 0) return;
    if (empty) {
      x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
      empty = false;
      return;
    }
    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
  }
};
}  // namespace

Rect FrameDiff::Bounds(const DrawItem& item) {
  float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
  for (const Vec2& c : item.corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  if (item.kind == DrawKind::Text) {
    // A label may run past its rectangle (a long word, a tall glyph): allow a font size round it.
    float m = item.fontPixels * 0.25f;
    x0 -= m, y0 -= m, x1 += m, y1 += m;
  }
  // Edges are rounded to whole pixels when drawn.
  return {std::floor(x0) - 2, std::floor(y0) - 2, std::ceil(x1 - x0) + 5, std::ceil(y1 - y0) + 5};
}

FrameDiff::Key FrameDiff::KeyOf(const DrawItem& i) {
  Key k{i.kind,
        i.source,
        {i.corners[0], i.corners[1], i.corners[2], i.corners[3]},
        i.dest,
        i.sourceRect,
        i.angle,
        i.flipX,
        i.flipY,
        i.color,
        i.texture.get(),
        i.texture ? i.texture->version() : 0,
        i.fill,
        i.text,
        i.font,
        i.fontPixels,
        i.alignment,
        i.richText,
        i.visibleCharacters,
        Bounds(i)};
  return k;
}

bool FrameDiff::Key::Same(const Key& o) const {
  for (int c = 0; c < 4; ++c)
    if (!(corners[c] == o.corners[c])) return false;
  return kind == o.kind && source == o.source && dest == o.dest && sourceRect == o.sourceRect && angle == o.angle &&
         flipX == o.flipX && flipY == o.flipY && color == o.color && texture == o.texture && version == o.version &&
         fill.method == o.fill.method && fill.origin == o.fill.origin && fill.amount == o.fill.amount &&
         fill.clockwise == o.fill.clockwise && fontPixels == o.fontPixels && alignment == o.alignment &&
         richText == o.richText && visibleCharacters == o.visibleCharacters && text == o.text && font == o.font;
}

std::optional<Rect> FrameDiff::Update(const DrawList& list, const std::vector<Overlay>& overlays, int width,
                                      int height, Color background) {
  std::vector<Key> keys;
  keys.reserve(list.items.size());
  for (const DrawItem& item : list.items) keys.push_back(KeyOf(item));
  Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  bool whole = !valid_ || width != width_ || height != height_ || !(background == background_);
  Area area;
  if (!whole) {
    // Items are compared in drawing order; from the first insertion or removal on, every
    // later item of either frame counts as changed.
    size_t n = std::min(keys.size(), last_.size());
    size_t i = 0;
    for (; i < n; ++i) {
      if (keys[i].Same(last_[i])) continue;
      area.Add(keys[i].bounds);
      area.Add(last_[i].bounds);
    }
    for (size_t j = n; j < keys.size(); ++j) area.Add(keys[j].bounds);
    for (size_t j = n; j < last_.size(); ++j) area.Add(last_[j].bounds);
    if (!(overlays == last_overlays_)) {
      for (auto& o : overlays) area.Add(o.where);
      for (auto& o : last_overlays_) area.Add(o.where);
    }
  }
  last_ = std::move(keys);
  last_overlays_ = overlays;
  width_ = width, height_ = height, background_ = background;
  valid_ = true;
  if (whole) return screen;
  if (area.empty) return std::nullopt;
  float x0 = std::max(area.x0, 0.0f), y0 = std::max(area.y0, 0.0f);
  float x1 = std::min(area.x1, screen.width), y1 = std::min(area.y1, screen.height);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;  // changes off the screen only
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
