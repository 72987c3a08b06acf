#include "engine/scene/rect_transform.hpp"

#include "engine/scene/scene_object.hpp"

namespace engine {

Rect RectTransform::ParentRect() const {
  if (auto* parent = owner_.parent())
    if (auto* pr = parent->rectTransform()) return pr->rect();
  return {};
}

Rect RectTransform::rect() const {
  Rect parent = ParentRect();
  Vec2 size = parent.size() * (anchor_max_ - anchor_min_) + size_delta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::localPivotPosition() const {
  Rect parent = ParentRect();
  Vec2 anchor_ref = parent.min() + parent.size() * anchor_min_ +
                    parent.size() * (anchor_max_ - anchor_min_) * pivot_;
  return anchor_ref + anchored_;
}

void RectTransform::SetLocalPivotPosition(Vec2 p) { anchored_ = anchored_ + (p - localPivotPosition()); }

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchor_min_ = {0, 0};
  anchor_max_ = {1, 1};
  size_delta_ = {-(left + right), -(bottom + top)};
  // With the pivot p, the rectangle spans [left, W - right]: its pivot sits at
  // left + p * (W - left - right), the anchor reference at p * W.
  anchored_ = {left - pivot_.x * (left + right), bottom - pivot_.y * (bottom + top)};
}

void RectTransform::Place(Vec2 anchor, Vec2 anchored_position, Vec2 size) {
  anchor_min_ = anchor_max_ = pivot_ = anchor;
  anchored_ = anchored_position;
  size_delta_ = size;
}

}  // namespace engine
