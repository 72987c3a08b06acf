#pragma once
#include "engine/math/vec.hpp"

namespace engine {

class SceneObject;

// The rectangle of a UI object, laid out in its parent's rectangle (canvas units).
// Anchors are fractions of the parent's rectangle; the pivot is a fraction of this one.
// The object's local position is the anchor reference point plus the anchored position.
class RectTransform {
 public:
  explicit RectTransform(SceneObject& owner) : owner_(owner) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;

  Vec2 anchorMin() const { return anchor_min_; }
  Vec2 anchorMax() const { return anchor_max_; }
  Vec2 anchoredPosition() const { return anchored_; }
  Vec2 sizeDelta() const { return size_delta_; }
  Vec2 pivot() const { return pivot_; }
  void SetAnchorMin(Vec2 v) { anchor_min_ = v; }
  void SetAnchorMax(Vec2 v) { anchor_max_ = v; }
  void SetAnchors(Vec2 min, Vec2 max) { anchor_min_ = min, anchor_max_ = max; }
  void SetAnchoredPosition(Vec2 v) { anchored_ = v; }
  void SetSizeDelta(Vec2 v) { size_delta_ = v; }
  void SetPivot(Vec2 v) { pivot_ = v; }

  // Stretch to fill the parent with the given insets.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Fixed size, anchored at one point of the parent (anchor and pivot the same fraction).
  void Place(Vec2 anchor, Vec2 anchored_position, Vec2 size);

  // The rectangle in this object's own space (pivot at the origin).
  Rect rect() const;
  // The size the rectangle actually has.
  Vec2 size() const { return rect().size(); }
  // Local x, y of the pivot in the parent's space.
  Vec2 localPivotPosition() const;
  void SetLocalPivotPosition(Vec2 p);

 private:
  Rect ParentRect() const;
  SceneObject& owner_;
  Vec2 anchor_min_{0.5f, 0.5f}, anchor_max_{0.5f, 0.5f};
  Vec2 anchored_;
  Vec2 size_delta_{100, 100};
  Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
