/*
 * Turns drag events and normalized positions into moves of the content's anchored position.
 * Reading and clamping both start from ComputeBounds, which puts view and content into the
 * viewport's space so that plain edge comparisons work. MoveContent then converts a move into the
 * space of the content's parent. A drag has to open with BeginDrag, since later Drag events
 * measure from the start values it stores.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"

namespace engine {

namespace {
// The axis-aligned bounds, in `space`'s local space, of `object`'s rectangle.
Rect RectIn(const SceneObject& object, const SceneObject& space) {
  Rect r = object.rectTransform() ? object.rectTransform()->rect() : Rect{};
  // Goes through world space: out of the object's local space, then into that of `space`. All four
  // corners are mapped because a negative scale can swap which one is the minimum.
  Affine m = space.transform().worldToLocal() * object.transform().localToWorld();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
  for (Vec2 c : corners) {
    Vec2 p = m.Apply(Vec3(c)).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// How far the content must move on one axis to leave no gap at either edge.
float AxisOffset(float view_min, float view_size, float content_min, float content_size, float pivot) {
  // With a view of 0 to 100, content from 20 to 60 and pivot 0.5, the excess is 60, so the content
  // counts as -10 to 90 and the result is 10, which centres it at 30 to 70.
  if (content_size < view_size) {
    // Treat smaller content as if it filled the view around its pivot.
    float excess = view_size - content_size;
    content_min -= excess * pivot;
    content_size = view_size;
  }
  float content_max = content_min + content_size, view_max = view_min + view_size;
  if (content_min > view_min) return view_min - content_min;
  if (content_max < view_max) return view_max - content_max;
  return 0;
}
}  // namespace

SceneObject* ScrollRect::viewObject() const {
  if (SceneObject* v = viewport.get()) return v;
  return &object();
}

bool ScrollRect::ComputeBounds(Bounds& b) const {
  SceneObject* c = content.get();
  SceneObject* v = viewObject();
  if (!c || !c->rectTransform() || !v->rectTransform()) return false;
  b.view = v->rectTransform()->rect();
  b.content = RectIn(*c, *v);
  return true;
}

Vec2 ScrollRect::ViewLocal(Vec2 world) const {
  return viewObject()->transform().worldToLocal().Apply(Vec3(world)).xy();
}

void ScrollRect::MoveContent(Vec2 delta) {
  SceneObject* c = content.get();
  if (!c || (delta.x == 0 && delta.y == 0)) return;
  // The move is in the viewport's space; the anchored position is in the content's parent's.
  Vec3 world = viewObject()->transform().localToWorld().ApplyVector(Vec3(delta));
  Vec2 d = world.xy();
  // A move is a direction and not a point, hence ApplyVector. Content without a parent takes the
  // world vector as it is.
  if (SceneObject* parent = c->parent()) d = parent->transform().worldToLocal().ApplyVector(world).xy();
  if (RectTransform* r = c->rectTransform()) r->SetAnchoredPosition(r->anchoredPosition() + d);
}

void ScrollRect::Clamp() {
  Bounds b;
  SceneObject* c = content.get();
  if (!c || !c->rectTransform() || !ComputeBounds(b)) return;
  Vec2 pivot = c->rectTransform()->pivot();
  Vec2 offset{horizontal ? AxisOffset(b.view.x, b.view.width, b.content.x, b.content.width, pivot.x) : 0,
              vertical ? AxisOffset(b.view.y, b.view.height, b.content.y, b.content.height, pivot.y) : 0};
  MoveContent(offset);
}

Vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!ComputeBounds(b)) return {};
  auto axis = [](float view_min, float view_size, float content_min, float content_size) {
    float range = content_size - view_size;
    // View 100 and content 300 give a range of 200; with the content's minimum 50 below the
    // view's, the result is 0.25. The early 0 also avoids dividing by zero.
    return range <= 0 ? 0.0f : std::clamp((view_min - content_min) / range, 0.0f, 1.0f);
  };
  return {axis(b.view.x, b.view.width, b.content.x, b.content.width),
          axis(b.view.y, b.view.height, b.content.y, b.content.height)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  Bounds b;
  if (!ComputeBounds(b)) return;
  auto axis = [](float want, float view_min, float view_size, float content_min, float content_size) {
    float range = content_size - view_size;
    if (range <= 0) return 0.0f;
    // The inverse of normalizedPosition: 0.25 of a range of 200 puts the content's minimum 50
    // below the view's, and the result is the distance from where it is now.
    float target_min = view_min - std::clamp(want, 0.0f, 1.0f) * range;
    return target_min - content_min;
  };
  MoveContent({axis(p.x, b.view.x, b.view.width, b.content.x, b.content.width),
               axis(p.y, b.view.y, b.view.height, b.content.y, b.content.height)});
  onValueChanged.Raise(normalizedPosition());
}

bool ScrollRect::HandlesPointer(PointerEventKind kind) const {
  return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag || kind == PointerEventKind::EndDrag;
}

void ScrollRect::OnPointer(PointerEventKind kind, const PointerEventData& data) {
  SceneObject* c = content.get();
  if (!c || !c->rectTransform()) return;
  switch (kind) {
    case PointerEventKind::BeginDrag:
      dragging_ = true;
      // Start from the press point, so the distance under the threshold is not lost.
      drag_start_local_ = ViewLocal(data.pressWorldPosition());
      content_start_ = c->rectTransform()->anchoredPosition();
      [[fallthrough]];
    case PointerEventKind::Drag: {
      if (!dragging_) return;
      Vec2 offset = ViewLocal(data.worldPosition()) - drag_start_local_;
      if (!horizontal) offset.x = 0;
      if (!vertical) offset.y = 0;
      // Has to be read before the content is put back to its start, or the comparison below would
      // measure from the wrong position.
      Vec2 before = normalizedPosition();
      // Each event recomputes from the start position instead of adding steps, so a pointer
      // dragged 30 past an edge must come back 30 before the content moves again.
      c->rectTransform()->SetAnchoredPosition(content_start_);
      MoveContent(offset);
      Clamp();
      if (normalizedPosition() != before) onValueChanged.Raise(normalizedPosition());
      break;
    }
    case PointerEventKind::EndDrag:
      dragging_ = false;
      break;
    default:
      break;
  }
}

}  // namespace engine
