/*
 * Computes world values on demand by walking up the owner's parents; nothing is cached, so a
 * parent's change shows at the next read. Positions go through the full matrices, while angles are
 * added and scales multiplied axis by axis.
 */
#include "engine/scene/transform.hpp"

#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

Vec3 Transform::localPosition() const {
  if (auto* r = owner_.rectTransform()) return Vec3(r->localPivotPosition(), position_.z);
  return position_;
}

void Transform::SetLocalPosition(Vec3 p) {
  // z is kept only here, so the vector is stored even when the rectangle takes x and y.
  position_ = p;
  if (auto* r = owner_.rectTransform()) r->SetLocalPivotPosition(p.xy());
}

Affine Transform::localToWorld() const {
  Affine local = localMatrix();
  if (auto* parent = owner_.parent()) return parent->transform().localToWorld() * local;
  return local;
}

Vec3 Transform::position() const {
  if (auto* parent = owner_.parent()) return parent->transform().localToWorld().Apply(localPosition());
  return localPosition();
}

void Transform::SetPosition(Vec3 world) {
  if (auto* parent = owner_.parent()) SetLocalPosition(parent->transform().worldToLocal().Apply(world));
  else SetLocalPosition(world);
}

Vec3 Transform::eulerAngles() const {
  Vec3 e = euler_;
  for (auto* p = owner_.parent(); p; p = p->parent()) e = e + p->transform().euler_;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  Vec3 parent_angles = owner_.parent() ? owner_.parent()->transform().eulerAngles() : Vec3{};
  // With parents adding up to 30 and a world angle of 90, the local angle becomes 60; nothing
  // wraps at 360.
  euler_ = world - parent_angles;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = scale_;
  for (auto* p = owner_.parent(); p; p = p->parent()) s = s * p->transform().scale_;
  return s;
}

}  // namespace engine
