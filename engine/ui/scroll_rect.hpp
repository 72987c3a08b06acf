#pragma once
#include "engine/input/pointer_handler.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

// A scroll view: dragging moves `content` inside the viewport (`viewport`, or this object),
// along the switched-on axes, clamped so the content never leaves a gap at an edge (content
// smaller than the viewport stays where its pivot puts it). No inertia, no elastic edges. The
// content is expected below the viewport, neither rotated against it.
class ScrollRect : public Component, public PointerHandler {
 public:
  Ref<SceneObject> content;
  Ref<SceneObject> viewport;
  bool horizontal = true;
  bool vertical = true;
  // Raised with the normalized position whenever dragging or setting moves the content.
  Event<Vec2> onValueChanged;

  // 0 at the left / bottom end, 1 at the right / top end; 0 on an axis with nothing to scroll.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  bool dragging() const { return dragging_; }

  bool HandlesPointer(PointerEventKind kind) const override;
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;

 private:
  struct Bounds {
    Rect view, content;  // in the viewport's local space
  };
  SceneObject* viewObject() const;
  bool ComputeBounds(Bounds& b) const;
  // Moves the content by `delta` in the viewport's space.
  void MoveContent(Vec2 delta);
  Vec2 ViewLocal(Vec2 world) const;
  void Clamp();
  bool dragging_ = false;
  Vec2 drag_start_local_;
  Vec2 content_start_;  // content's anchored position when the drag began
};

}  // namespace engine
