#pragma once
#include <memory>
#include <type_traits>

#include "engine/scene/object.hpp"

namespace engine {

// A weak reference to a scene object or component. It reads as empty once the object is
// destroyed, so holding one never leaves a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), life_(object ? object->life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  // Same target (both empty counts as the same).
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const Life> life_;
};

}  // namespace engine
