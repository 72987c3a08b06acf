#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// A component of which one at a time is the Instance: `class Foo : public SingleInstance<Foo>`.
// Instance is a weak reference, so it reads as empty once that component is destroyed.
template <class T, class Base = Component>
class SingleInstance : public Base {
 public:
  static inline Ref<T> Instance;

  // Called from Awake: becomes Instance when none is live or it is already this one and
  // returns true; otherwise destroys its own object (at the end of the frame) and returns false.
  bool ClaimInstance() {
    T* self = static_cast<T*>(this);
    if (Instance && Instance.get() != self) {
      this->world().Destroy(&this->object());
      return false;
    }
    Instance = self;
    return true;
  }
};

}  // namespace engine
