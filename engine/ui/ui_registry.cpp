/*
 * Keeps non-owning pointers to enabled components in two shapes: a node per scene object for
 * graphics, groups and particle effects, and flat lists for canvases, cameras, sprites and, again,
 * particle effects. Components have to unregister before they are destroyed, or the pointers
 * dangle. Root canvases are filtered and sorted on each request, so changes to sorting order or
 * hierarchy need no notice here.
 */
#include "engine/ui/ui_registry.hpp"

#include <algorithm>

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  // Registration order is kept, which makes mainCamera return the earliest registered camera that
  // is still listed.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
// Sibling indices from the root down to the object, such as {0, 2, 1}.
std::vector<int> OrderPath(const SceneObject& o) {
  std::vector<int> path;
  for (const SceneObject* p = &o; p; p = p->parent()) path.push_back(p->siblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}
}  // namespace

int CompareHierarchyOrder(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return 0;
  auto pa = OrderPath(a), pb = OrderPath(b);
  for (size_t i = 0; i < pa.size() && i < pb.size(); ++i)
    if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
  // No index differed, so the shorter path comes first, as a parent does before its child: {0, 2}
  // before {0, 2, 1}.
  return pa.size() < pb.size() ? -1 : (pa.size() > pb.size() ? 1 : 0);
}

UiRegistry& UiRegistry::Of(const Component& c) { return c.context().ui(); }

template <class F>
void UiRegistry::EditNode(const SceneObject& o, F&& f) {
  Node& n = nodes_.Edit(&o);
  f(n);
  // Drops a node once its last component is gone, so the map holds no empty entries.
  if (n.empty()) nodes_.Erase(&o);
}

void UiRegistry::Register(Graphic& g) {
  EditNode(g.object(), [&](Node& n) { n.graphic = &g; });
}
void UiRegistry::Unregister(Graphic& g) {
  EditNode(g.object(), [&](Node& n) {
    // Clears the slot only if it still holds this graphic; another one registered on the same
    // object since then stays.
    if (n.graphic == &g) n.graphic = nullptr;
  });
}
void UiRegistry::Register(CanvasGroup& g) {
  EditNode(g.object(), [&](Node& n) { n.group = &g; });
}
void UiRegistry::Unregister(CanvasGroup& g) {
  EditNode(g.object(), [&](Node& n) {
    if (n.group == &g) n.group = nullptr;
  });
}
void UiRegistry::Register(ParticleEffect& p) {
  EditNode(p.object(), [&](Node& n) { n.particles = &p; });
  AddOnce(particle_list_, &p);
}
void UiRegistry::Unregister(ParticleEffect& p) {
  EditNode(p.object(), [&](Node& n) {
    if (n.particles == &p) n.particles = nullptr;
  });
  RemoveItem(particle_list_, &p);
}
void UiRegistry::Register(Canvas& c) { AddOnce(canvases_, &c); }
void UiRegistry::Unregister(Canvas& c) { RemoveItem(canvases_, &c); }
void UiRegistry::Register(Camera& c) { AddOnce(cameras_, &c); }
void UiRegistry::Unregister(Camera& c) { RemoveItem(cameras_, &c); }
void UiRegistry::Register(SpriteRenderer& s) { AddOnce(sprites_, &s); }
void UiRegistry::Unregister(SpriteRenderer& s) { RemoveItem(sprites_, &s); }

std::vector<Canvas*> UiRegistry::RootCanvasesInDrawOrder() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_)
    if (c->isRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return CompareHierarchyOrder(a->object(), b->object()) < 0;
  });
  return roots;
}

}  // namespace engine
