#pragma once
#include <cstdint>
#include <string>

#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/block_pool.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class EngineContext;
class SceneObject;
class Transform;
class World;

// A behaviour attached to a scene object. The engine calls its hooks; each contract is here.
//
// Order of a component's life:
//   Awake      once, when the component first exists on an object that is active in the
//              hierarchy (at once when added to an active object; otherwise when the object
//              first becomes active). Objects built by a scene or a template are complete,
//              every field wired, before any Awake of theirs runs.
//   OnEnable   after Awake, and every time the component starts running again (enabled and
//              its object active in the hierarchy).
//   Start      once, before the first Update, at the first frame's start phase after the
//              component began running (a component created during a frame's updates
//              starts in the next frame).
//   FixedUpdate every fixed step of game time (0.02 s by default), while running.
//   Update     every frame while running.
//   LateUpdate every frame while running, after routines and tweens have been advanced.
//   OnDisable  when it stops running (disabled, object deactivated, or destroyed).
//   OnDestroy  once, when destroyed (after OnDisable), only if Awake ran.
//   OnApplicationPause(paused)  when the app goes to or returns from the background.
//   OnApplicationQuit  when the app quits, before objects are destroyed.
// An exception escaping a hook is caught by the frame loop and logged naming the component.
class Component : public Object {
 public:
  ~Component() override;

  static void* operator new(std::size_t size) { return BlockPool::Of<Component>().Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Of<Component>().Free(p, size); }

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  // The systems of the world it lives in (engine/scene/engine_context.hpp).
  EngineContext& context() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Frame routines hosted by this component. The first step runs inside StartRoutine.
  // They end when this component is destroyed or its object is deactivated, not when it is
  // merely disabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Human-readable "ObjectName (TypeName)", used in error lines.
  std::string DebugName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class SceneObject;
  friend class World;
  friend class RoutineScheduler;

  // Being destroyed (its own destruction or its object's has begun): it takes no routines.
  bool dying() const;

  SceneObject* object_ = nullptr;
  // Packed: the per-frame walk touches one component after another, so size is speed.
  uint32_t running_slot_ = 0;  // index in the world's running list while running_
  uint32_t routine_count_ = 0;
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool running_ : 1 = false;  // OnEnable ran and OnDisable has not
  bool started_ : 1 = false;
  bool start_queued_ : 1 = false;
  bool destroy_queued_ : 1 = false;
  bool destroyed_ : 1 = false;
};

}  // namespace engine
