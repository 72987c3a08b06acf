#pragma once
#include "engine/math/affine.hpp"
#include "engine/math/vec.hpp"

namespace engine {

class SceneObject;

// Position, rotation (Euler degrees) and scale of a scene object relative to its parent.
// On a UI object the local x and y follow its rectangle transform (anchors, pivot and
// anchored position); setting them writes the anchored position back.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return euler_; }
  void SetLocalEulerAngles(Vec3 e) { euler_ = e; }
  Vec3 localScale() const { return scale_; }
  void SetLocalScale(Vec3 s) { scale_ = s; }

  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  // World rotation, as the sum of the Euler angles up the chain (exact for the 2D case).
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  Vec3 lossyScale() const;

  Affine localToWorld() const;
  Affine worldToLocal() const { return localToWorld().Inverse(); }
  Affine localMatrix() const { return Affine::TRS(localPosition(), euler_, scale_); }

 private:
  friend class RectTransform;
  friend class SceneObject;
  SceneObject& owner_;
  Vec3 position_;  // z always; x, y only when the object has no rectangle transform
  Vec3 euler_;
  Vec3 scale_ = Vec3::One();
};

}  // namespace engine
