#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

class EngineContext;
class Log;

// The object tree of the running app and the life cycle of its components: which hooks run
// when, the running list the frame loop updates, deferred destruction.
class World {
 public:
  // The context outlives the world; its log takes the world's error lines.
  explicit World(EngineContext& context);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  EngineContext& context() const { return context_; }
  Log& log() const;

  // A new root object (or a child of `parent`), active.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);

  // Builds a tree with every hook held back, then runs Awake and OnEnable of the new
  // components in hierarchy order. `build` returns the top object it made (or null when it
  // made roots, which are then all visited).
  SceneObject* Build(const std::function<SceneObject*()>& build);
  bool building() const { return build_depth_ > 0; }

  // Deferred to the end of the frame: OnDisable then OnDestroy (children too), then every
  // weak reference to it reads as empty.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(SceneObject* object);
  void DestroyImmediate(Component* component);
  // Carries out the deferred destroys (the frame loop calls it last).
  void FlushDestroys();
  // Destroys every non-persistent root object at once (scene unload).
  void DestroySceneObjects();
  // Destroys everything (app shutdown).
  void DestroyAll();

  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // A root object by name, or an object by path "Root/Child/Grandchild".
  SceneObject* FindPath(std::string_view path) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Frame phases, called by the frame loop.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void BroadcastPause(bool paused);
  void BroadcastQuit();

  // Runs `fn`, catching and logging anything it throws, naming `who` and `what`.
  template <class F>
  void Guard(const Component* who, const char* what, F&& fn) {
    try {
      fn();
    } catch (...) {
      ReportException(who, what);
    }
  }
  void ReportException(const Component* who, const char* what);

  size_t runningCount() const { return running_.size() - running_holes_; }

 private:
  friend class SceneObject;
  friend class Component;

  // Called by SceneObject/Component when state changes.
  void OnComponentAttached(Component& c);
  void OnActiveChanged(SceneObject& object, bool now_active);
  void OnEnabledChanged(Component& c);
  void AwakeTree(SceneObject& object);
  void Enable(Component& c);
  void Disable(Component& c);
  void DestroyComponentNow(Component& c);
  void DestroyObjectNow(SceneObject& o);
  void CompactRunning();
  template <class Hook>
  void RunPhase(const char* what, Hook hook);

  EngineContext& context_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> running_;
  size_t running_holes_ = 0;
  std::vector<Ref<Component>> start_queue_;
  struct PendingDestroy {
    Ref<SceneObject> object;
    Ref<Component> component;
  };
  std::vector<PendingDestroy> destroy_queue_;
  int build_depth_ = 0;
};

}  // namespace engine
