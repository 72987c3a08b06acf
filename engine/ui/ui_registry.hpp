#pragma once
#include <vector>

#include "engine/ui/object_map.hpp"

namespace engine {

class Camera;
class Component;
class Canvas;
class CanvasGroup;
class Graphic;
class ParticleEffect;
class SceneObject;
class SpriteRenderer;
class World;

// The running UI and drawing components, registered while they run (OnEnable to OnDisable),
// so the hit test and the draw list find them without searching the whole world. The app
// owns it beside the input system; components reach it through their context.
class UiRegistry {
 public:
  // What a scene object carries that the UI walks care about.
  struct Node {
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    ParticleEffect* particles = nullptr;
    bool empty() const { return !graphic && !group && !particles; }
  };

  // The registry of the world the component lives in.
  static UiRegistry& Of(const Component& c);

  const Node* Find(const SceneObject* object) const { return nodes_.Find(object); }

  void Register(Graphic& g);
  void Unregister(Graphic& g);
  void Register(CanvasGroup& g);
  void Unregister(CanvasGroup& g);
  void Register(ParticleEffect& p);
  void Unregister(ParticleEffect& p);
  void Register(Canvas& c);
  void Unregister(Canvas& c);
  void Register(Camera& c);
  void Unregister(Camera& c);
  void Register(SpriteRenderer& s);
  void Unregister(SpriteRenderer& s);

  // Running canvases that have no canvas above them, in drawing order: by sort order, then
  // hierarchy order (a later one draws over an earlier one).
  std::vector<Canvas*> RootCanvasesInDrawOrder() const;
  // The first running camera, or null.
  Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
  const std::vector<SpriteRenderer*>& spriteRenderers() const { return sprites_; }
  const std::vector<ParticleEffect*>& particleEffects() const { return particle_list_; }

 private:
  template <class F>
  void EditNode(const SceneObject& o, F&& f);
  ObjectMap<Node> nodes_;
  std::vector<Canvas*> canvases_;
  std::vector<Camera*> cameras_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<ParticleEffect*> particle_list_;
};

// Compares two objects by hierarchy order (depth-first, parents before children): negative
// when `a` comes first. Used to order canvases and sprites with equal sort orders.
int CompareHierarchyOrder(const SceneObject& a, const SceneObject& b);

}  // namespace engine
