/*
 * Finds the graphic under a screen point by trying the root canvases in reverse drawing order, so
 * the first hit is the topmost. The point goes from screen to world to the space of the canvas's
 * parent, and the walker then takes it down the tree, undoing one node's placement at a time. The
 * first graphic to accept the point ends the search.
 */
#include "engine/input/ui_raycaster.hpp"

#include <cmath>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

namespace {

// Walks a canvas from the top of the drawing order down (last child first, children before
// their parent) carrying the point into each node's local space, so each node costs a few
// arithmetic operations and one registry lookup.
struct Walker {
  const UiRegistry& registry;

  Graphic* Visit(const SceneObject& o, Vec2 point, const Rect& parent_rect) const {
    if (!o.activeSelf()) return nullptr;
    const UiRegistry::Node* node = registry.Find(&o);
    // Returns before the children are visited, so a group nested below cannot turn hits back on.
    if (node && node->group && !node->group->blocksRaycasts) return nullptr;

    const RectTransform* r = o.rectTransform();
    const Transform& t = o.transform();
    Vec2 origin;
    Rect rect{};
    if (r) {
      Vec2 span = r->anchorMax() - r->anchorMin();
      Vec2 size = parent_rect.size() * span + r->sizeDelta();
      // The rectangle is relative to the pivot: size 100 by 40 with pivot (0.5, 0.5) spans -50 to
      // 50 and -20 to 20.
      rect = {-r->pivot().x * size.x, -r->pivot().y * size.y, size.x, size.y};
      // Where the pivot lies in the parent's space. For a parent spanning 0 to 200 with anchors
      // 0.25 and 0.75 and pivot 0.5, x is 0 + 50 + 100 * 0.5 = 100, plus the anchored position.
      origin = parent_rect.min() + parent_rect.size() * r->anchorMin() + parent_rect.size() * span * r->pivot() +
               r->anchoredPosition();
    } else {
      origin = t.localPosition().xy();
    }
    // Placement is scale, then rotation, then translation, so it is undone in the opposite order.
    Vec2 p = point - origin;
    float angle = t.localEulerAngles().z;
    if (angle != 0) {
      float c = std::cos(-angle * kDegToRad), s = std::sin(-angle * kDegToRad);
      p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    Vec3 scale = t.localScale();
    if (scale.x == 0 || scale.y == 0) return nullptr;  // collapsed: nothing below can be hit
    p = {p.x / scale.x, p.y / scale.y};

    for (size_t i = o.childCount(); i-- > 0;)
      if (Graphic* g = Visit(*o.child(i), p, rect)) return g;

    if (node && node->graphic && r && node->graphic->raycastTarget && rect.Contains(p) &&
        node->graphic->HitTestLocal(p, rect))
      return node->graphic;
    return nullptr;
  }
};

}  // namespace

UiRaycaster::Hit UiRaycaster::Raycast(const UiRegistry& registry, Vec2 screen) {
  auto canvases = registry.RootCanvasesInDrawOrder();
  Walker walker{registry};
  for (size_t i = canvases.size(); i-- > 0;) {
    Canvas* canvas = canvases[i];
    const SceneObject& o = canvas->object();
    Vec2 world = canvas->mapping().ScreenToWorld(screen);
    Vec2 point = world;
    Rect parent_rect{};
    if (const SceneObject* parent = o.parent()) {
      point = parent->transform().worldToLocal().Apply(Vec3(world)).xy();
      // Without a rect parent the rectangle stays empty, and the anchors then add nothing to size
      // or position.
      if (auto* pr = parent->rectTransform()) parent_rect = pr->rect();
    }
    if (Graphic* g = walker.Visit(o, point, parent_rect)) return {g, canvas};
  }
  return {};
}

}  // namespace engine
