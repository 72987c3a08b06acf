/*
 * Builds the flat list of things to draw, in painting order. Build gathers root canvases, sprite
 * renderers and particle effects outside canvases as layers, sorts them, then has their components
 * append items layer by layer. A canvas is walked depth first through its own mapping, each child
 * receiving the world matrix, rectangle and group alpha worked out for its parent; the other
 * layers each draw one object through the main mapping.
 */
#include "engine/ui/draw_list.hpp"

#include <algorithm>

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/draw_context.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

namespace {

// Holds references only, so the mapping and the output list must outlive the walk.
struct CanvasWalk {
  const UiRegistry& registry;
  const ScreenMapping& mapping;
  int sorting_order;
  std::vector<DrawItem>& out;

  void Visit(const SceneObject& o, const Affine& parent_to_world, const Rect& parent_rect, float alpha) const {
    // Returning here drops the whole subtree, not just this object.
    if (!o.activeSelf()) return;
    const RectTransform* r = o.rectTransform();
    const Transform& t = o.transform();
    Vec3 origin = t.localPosition();
    Rect rect{};
    if (r) {
      // Size is the anchored share of the parent plus sizeDelta: in a parent 1920 wide, anchors 0
      // to 1 and a delta of -20 give 1900. With pivot 0.5 the local rectangle then starts at x =
      // -950, since the pivot is the local origin.
      Vec2 span = r->anchorMax() - r->anchorMin();
      Vec2 size = parent_rect.size() * span + r->sizeDelta();
      rect = {-r->pivot().x * size.x, -r->pivot().y * size.y, size.x, size.y};
      Vec2 pivot_at = parent_rect.min() + parent_rect.size() * r->anchorMin() +
                      parent_rect.size() * span * r->pivot() + r->anchoredPosition();
      origin = Vec3(pivot_at, origin.z);
    }
    Affine to_world = parent_to_world * Affine::TRS(origin, t.localEulerAngles(), t.localScale());
    const UiRegistry::Node* node = registry.Find(&o);
    // alpha is this call's own copy, so the change reaches the node and its descendants but not
    // its siblings.
    if (node && node->group) alpha = node->group->ignoreParentGroups ? node->group->alpha : alpha * node->group->alpha;
    if (node && (node->graphic || node->particles)) {
      DrawContext ctx;
      ctx.mapping = &mapping;
      ctx.object = &o;
      ctx.toWorld = to_world;
      ctx.rect = rect;
      ctx.groupAlpha = alpha;
      ctx.sortingOrder = sorting_order;
      if (node->graphic) node->graphic->AppendDrawItems(ctx, out);
      if (node->particles) node->particles->AppendDrawItems(ctx, out);
    }
    // Children come after the node's own items and so paint over it.
    for (size_t i = 0; i < o.childCount(); ++i) Visit(*o.child(i), to_world, rect, alpha);
  }
};

struct Layer {
  int order;
  bool canvas;
  const SceneObject* object;
  Canvas* c = nullptr;
  SpriteRenderer* sprite = nullptr;
  ParticleEffect* particles = nullptr;
};

}  // namespace

DrawList DrawList::Build(World& world) {
  DrawList list;
  const EngineContext& context = world.context();
  const UiRegistry& registry = context.ui();
  std::vector<Layer> layers;
  for (Canvas* c : registry.RootCanvasesInDrawOrder()) layers.push_back({c->sortingOrder, true, &c->object(), c});
  for (SpriteRenderer* s : registry.spriteRenderers())
    layers.push_back({s->sortingOrder, false, &s->object(), nullptr, s});
  // Effects under a canvas are appended by the walk, at their place in the hierarchy; listing them
  // here as well would draw them twice.
  for (ParticleEffect* p : registry.particleEffects())
    if (!Canvas::RootCanvasOf(p->object())) layers.push_back({p->sortingOrder, false, &p->object(), nullptr, nullptr, p});
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    if (a.order != b.order) return a.order < b.order;
    // At equal order, sprites and effects go first and the canvas is painted over them.
    if (a.canvas != b.canvas) return !a.canvas;
    return CompareHierarchyOrder(*a.object, *b.object) < 0;
  });

  ScreenMapping main = Camera::MainMapping(context);
  for (const Layer& l : layers) {
    if (l.c) {
      ScreenMapping m = l.c->mapping();
      CanvasWalk walk{registry, m, l.order, list.items};
      const SceneObject& o = l.c->object();
      Affine parent_to_world;
      Rect parent_rect{};
      // A canvas may sit below ordinary objects, so the walk starts from the parent's world
      // matrix, and from its rectangle if it has one.
      if (const SceneObject* parent = o.parent()) {
        parent_to_world = parent->transform().localToWorld();
        if (auto* pr = parent->rectTransform()) parent_rect = pr->rect();
      }
      walk.Visit(o, parent_to_world, parent_rect, 1);
      continue;
    }
    DrawContext ctx;
    ctx.mapping = &main;
    ctx.object = l.object;
    ctx.toWorld = l.object->transform().localToWorld();
    ctx.sortingOrder = l.order;
    if (l.sprite) l.sprite->AppendDrawItems(ctx, list.items);
    if (l.particles) l.particles->AppendDrawItems(ctx, list.items);
  }
  return list;
}

const DrawItem* DrawList::Find(const SceneObject& object) const {
  int i = IndexOf(object);
  return i < 0 ? nullptr : &items[static_cast<size_t>(i)];
}

// An object can own several items; this gives the first, the one painted earliest, or -1 if it
// drew nothing.
int DrawList::IndexOf(const SceneObject& object) const {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].object == &object) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
