#pragma once
#include <memory>

namespace engine {

// Shared liveness flag of an engine object: weak references read it, so they turn empty
// the moment the object is destroyed, even while its memory is still being torn down.
struct Life {
  bool alive = true;
};

// Base of everything a weak reference can point to (scene objects and components).
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<Life>& life() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
};

}  // namespace engine
