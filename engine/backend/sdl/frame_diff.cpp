#include "engine/backend/sdl/frame_diff.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/image/texture.hpp"
#include "engine/ui/draw_list.hpp"

namespace engine {

namespace {
// Whole-pixel area, x1 and y1 past its last pixel.
struct Area {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  long long size() const { return static_cast<long long>(x1 - x0) * (y1 - y0); }
  Area With(const Area& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

// Two areas are drawn as one when their union covers at most this many pixels more than
// they do apart: each area drawn costs a pass over the draw list and a fill of its own.
constexpr long long kMergeSlack = 64 * 64;
// Areas adding up to this share of the screen are drawn as the whole screen.
constexpr double kWholeShare = 0.6;

struct Identity {
  const SceneObject* object;
  int ordinal;
  bool operator==(const Identity&) const = default;
};
struct IdentityHash {
  size_t operator()(const Identity& i) const {
    return std::hash<const void*>()(i.object) ^ (static_cast<size_t>(i.ordinal) * 0x9E3779B97F4A7C15ull);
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

FrameDiff::Key FrameDiff::KeyOf(const DrawItem& i, int ordinal, Rect bounds) {
  Key k{i.object,
        ordinal,
        i.kind,
        i.source,
        {i.corners[0], i.corners[1], i.corners[2], i.corners[3]},
        i.dest,
        i.sourceRect,
        i.angle,
        i.flipX,
        i.flipY,
        i.color,
        i.texture.get(),
        i.texture,
        i.texture ? i.texture->version() : 0,
        i.fill,
        i.text,
        i.font,
        i.fontPixels,
        i.alignment,
        i.richText,
        i.visibleCharacters,
        bounds};
  return k;
}

bool FrameDiff::Key::Same(const Key& o) const {
  for (int c = 0; c < 4; ++c)
    if (!(corners[c] == o.corners[c])) return false;
  return kind == o.kind && source == o.source && dest == o.dest && sourceRect == o.sourceRect && angle == o.angle &&
         flipX == o.flipX && flipY == o.flipY && color == o.color && texture == o.texture &&
         (!texture || (!alive.expired() && !o.alive.expired())) && version == o.version &&
         fill.method == o.fill.method && fill.origin == o.fill.origin && fill.amount == o.fill.amount &&
         fill.clockwise == o.fill.clockwise && fontPixels == o.fontPixels && alignment == o.alignment &&
         richText == o.richText && visibleCharacters == o.visibleCharacters && text == o.text && font == o.font;
}

std::vector<Rect> FrameDiff::Merge(const std::vector<Rect>& areas, int width, int height, size_t most) {
  std::vector<Area> out;
  for (const Rect& r : areas) {
    Area a{std::max(0, static_cast<int>(std::floor(r.x))), std::max(0, static_cast<int>(std::floor(r.y))),
           std::min(width, static_cast<int>(std::ceil(r.x + r.width))),
           std::min(height, static_cast<int>(std::ceil(r.y + r.height)))};
    if (a.x1 <= a.x0 || a.y1 <= a.y0) continue;
    // Swallow every area it is worth drawing together with, until none is left.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t k = 0; k < out.size(); ++k) {
        Area u = a.With(out[k]);
        if (u.size() <= a.size() + out[k].size() + kMergeSlack) {
          a = u;
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
          merged = true;
          break;
        }
      }
    }
    out.push_back(a);
  }
  while (out.size() > std::max<size_t>(most, 1)) {
    // Too many: join the two whose union adds the fewest pixels.
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t j = i + 1; j < out.size(); ++j) {
        long long cost = out[i].With(out[j]).size() - out[i].size() - out[j].size();
        if (best < 0 || cost < best) best = cost, bi = i, bj = j;
      }
    out[bi] = out[bi].With(out[bj]);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  long long total = 0;
  for (const Area& a : out) total += a.size();
  if (!out.empty() && static_cast<double>(total) >= kWholeShare * width * height) out = {{0, 0, width, height}};
  std::vector<Rect> rects;
  rects.reserve(out.size());
  for (const Area& a : out)
    rects.push_back({static_cast<float>(a.x0), static_cast<float>(a.y0), static_cast<float>(a.x1 - a.x0),
                     static_cast<float>(a.y1 - a.y0)});
  return rects;
}

std::vector<Rect> FrameDiff::Update(const DrawList& list, const std::vector<Overlay>& overlays, int width,
                                    int height, Color background, const std::function<Rect(const DrawItem&)>& bounds) {
  std::vector<Key> keys;
  keys.reserve(list.items.size());
  {
    std::unordered_map<const SceneObject*, int> seen;
    for (const DrawItem& item : list.items)
      if (item.color.a > 0)  // a clear item draws nothing
        keys.push_back(KeyOf(item, seen[item.object]++, bounds ? bounds(item) : Bounds(item)));
  }
  bool whole = !valid_ || width != width_ || height != height_ || !(background == background_);
  std::vector<Rect> changed;
  if (!whole) {
    // A pixel stays the same when the items over it are the same, in the same order. Items
    // are matched to last frame's by their object (and place among its items); one that is
    // new, gone, changed or now drawn before an item it used to follow marks its places.
    std::unordered_map<Identity, size_t, IdentityHash> before;
    before.reserve(last_.size());
    for (size_t j = 0; j < last_.size(); ++j) before.emplace(Identity{last_[j].object, last_[j].ordinal}, j);
    std::vector<bool> matched(last_.size(), false);
    size_t latest = 0;
    bool any = false;
    for (const Key& k : keys) {
      auto it = before.find(Identity{k.object, k.ordinal});
      if (it == before.end()) {
        changed.push_back(k.bounds);
        continue;
      }
      size_t j = it->second;
      matched[j] = true;
      bool in_order = !any || j > latest;
      latest = any ? std::max(latest, j) : j;
      any = true;
      if (in_order && k.Same(last_[j])) continue;
      changed.push_back(k.bounds);
      changed.push_back(last_[j].bounds);
    }
    for (size_t j = 0; j < last_.size(); ++j)
      if (!matched[j]) changed.push_back(last_[j].bounds);
    if (!(overlays == last_overlays_)) {
      for (auto& o : overlays) changed.push_back(o.where);
      for (auto& o : last_overlays_) changed.push_back(o.where);
    }
  }
  last_ = std::move(keys);
  last_overlays_ = overlays;
  width_ = width, height_ = height, background_ = background;
  valid_ = true;
  if (whole) return {Rect{0, 0, static_cast<float>(width), static_cast<float>(height)}};
  return Merge(changed, width, height);
}

}  // namespace engine
