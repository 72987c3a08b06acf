/*
 * Turns raw pointer presses, moves and releases into events for the scene's handlers. Input is
 * queued as it comes and handled in Dispatch: a raycast finds the object under the pointer, and
 * Send delivers to the nearest handler up the parent chain. An entry in pointers_ lasts from press
 * to release, and moves and releases without one are ignored. The press, click and drag targets
 * are chosen at the press, while the hover target follows the pointer.
 */
#include "engine/input/input_system.hpp"

#include <algorithm>

#include "engine/host/host.hpp"
#include "engine/input/pointer_handler.hpp"
#include "engine/input/ui_raycaster.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

namespace {
const char* KindName(PointerEventKind k) {
  switch (k) {
    case PointerEventKind::Down: return "pointer down";
    case PointerEventKind::Up: return "pointer up";
    case PointerEventKind::Click: return "pointer click";
    case PointerEventKind::Enter: return "pointer enter";
    case PointerEventKind::Exit: return "pointer exit";
    case PointerEventKind::BeginDrag: return "begin drag";
    case PointerEventKind::Drag: return "drag";
    case PointerEventKind::EndDrag: return "end drag";
  }
  return "pointer";
}
}  // namespace

// An object counts when one of its enabled components handles this kind, so a press on a button's
// label reaches the button when the label has no handler.
SceneObject* FindPointerHandler(SceneObject* from, PointerEventKind kind) {
  for (SceneObject* o = from; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && h->HandlesPointer(kind))
        return o;
  return nullptr;
}

InputSystem::InputSystem(World& world, Log& log, Host& host, const UiRegistry& ui)
    : world_(world), log_(log), host_(host), ui_(ui) {}
InputSystem::~InputSystem() = default;

void InputSystem::PointerDown(int id, Vec2 p) { queue_.push_back({Kind::Down, id, p}); }
void InputSystem::PointerMove(int id, Vec2 p) { queue_.push_back({Kind::Move, id, p}); }
void InputSystem::PointerUp(int id, Vec2 p) { queue_.push_back({Kind::Up, id, p}); }

Graphic* InputSystem::Raycast(Vec2 screen) const { return UiRaycaster::Raycast(ui_, screen).graphic; }

void InputSystem::Dispatch() {
  keyboard_.Dispatch();
  // Handlers may queue more events (a test tapping from a click); those wait for the next
  // dispatch, so one event's handlers always finish before the next event is looked at.
  std::deque<Queued> batch;
  batch.swap(queue_);
  for (const Queued& e : batch) {
    switch (e.kind) {
      case Kind::Down: HandleDown(e.id, e.position); break;
      case Kind::Move: HandleMove(e.id, e.position); break;
      case Kind::Up: HandleUp(e.id, e.position); break;
    }
  }
}

InputSystem::Pointer* InputSystem::Find(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

PointerEventData InputSystem::Data(const Pointer& p, Vec2 delta) const {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.pressPosition = p.pressPosition;
  d.delta = delta;
  d.dragging = p.dragging;
  d.hitObject = p.hit;
  d.mapping = p.mapping;
  return d;
}

void InputSystem::Send(SceneObject* target, PointerEventKind kind, const PointerEventData& data) {
  if (!target) return;
  Ref<SceneObject> keep(target);
  // Handlers may destroy objects or components; collect the receivers first.
  std::vector<Ref<Component>> receivers;
  for (auto& c : target->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled() && h->HandlesPointer(kind))
      receivers.emplace_back(c.get());
  // A receiver destroyed by an earlier one is skipped, and so are the rest once the target is
  // gone. Enablement was checked while collecting, so a component disabled since then still gets
  // the event.
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c || !keep) continue;
    world_.Guard(c, KindName(kind), [&] { dynamic_cast<PointerHandler*>(c)->OnPointer(kind, data); });
  }
}

void InputSystem::SetHovered(Pointer& p, SceneObject* now, const PointerEventData& data) {
  SceneObject* was = p.hovered.get();
  SceneObject* enter_target = FindPointerHandler(now, PointerEventKind::Enter);
  // Moving between two children of the same handler ends here, with no Exit and Enter pair.
  if (was == enter_target) return;
  p.hovered = enter_target;
  Send(was, PointerEventKind::Exit, data);
  Send(enter_target, PointerEventKind::Enter, data);
}

void InputSystem::HandleDown(int id, Vec2 pos) {
  if (Find(id)) return;  // already down: a repeated down changes nothing
  bool any_held = !pointers_.empty();
  // The ignored touch gets no entry, so its later moves and release are dropped as well.
  if (any_held && !host_.multiTouch()) return;  // an extra touch while multi-touch is off
  pointers_.push_back({});
  Pointer& p = pointers_.back();
  p.id = id;
  p.position = p.pressPosition = pos;
  auto hit = UiRaycaster::Raycast(ui_, pos);
  SceneObject* hit_object = hit ? &hit.graphic->object() : nullptr;
  p.hit = hit_object;
  p.mapping = hit ? hit.canvas->mapping() : Camera::MainMapping(world_.context());
  // The first pointer down stays primary until it lifts; a second finger still held then does not
  // take over.
  if (!any_held) {
    primary_id_ = id;
    primary_held_ = true;
    primary_position_ = pos;
  }
  p.pressHandler = FindPointerHandler(hit_object, PointerEventKind::Down);
  p.clickHandler = FindPointerHandler(hit_object, PointerEventKind::Click);
  p.dragHandler = FindPointerHandler(hit_object, PointerEventKind::BeginDrag);
  p.eligibleForClick = true;
  last_press_ = {p.hit, p.pressHandler ? p.pressHandler : p.clickHandler};

  Ref<SceneObject> press = p.pressHandler;
  PointerEventData data = Data(p, {});
  SetHovered(*Find(id), hit_object, data);
  Send(press.get(), PointerEventKind::Down, data);
}

void InputSystem::HandleMove(int id, Vec2 pos) {
  Pointer* p = Find(id);
  if (!p) return;  // a hovering mouse or an ignored touch
  Vec2 delta = pos - p->position;
  p->position = pos;
  if (id == primary_id_) primary_position_ = pos;
  if (!p->dragging && p->dragHandler) {
    // Dividing takes the canvas scale out of the distance: 30 screen pixels at a factor of 2 count
    // as 15 against dragThreshold. A move of exactly the threshold is no drag yet.
    float moved = (pos - p->pressPosition).Length() / p->mapping.scaleFactor();
    if (moved > dragThreshold) {
      p->dragging = true;
      p->eligibleForClick = false;
      Ref<SceneObject> drag = p->dragHandler, press = p->pressHandler;
      PointerEventData data = Data(*p, delta);
      // A press target other than the drag target, such as a button inside a scrolling list, gets
      // its Up now and is cleared so that the release does not send a second one. When both are
      // the same object, Up waits for the release.
      if (press && press != drag) {
        p->pressHandler = nullptr;
        Send(press.get(), PointerEventKind::Up, data);
      }
      Send(drag.get(), PointerEventKind::BeginDrag, data);
      // A change to pointers_ while handlers ran would leave p dangling, so the entry is looked up
      // again.
      p = Find(id);
      if (!p) return;
    }
  }
  if (p->dragging) {
    Ref<SceneObject> drag = p->dragHandler;
    Send(drag.get(), PointerEventKind::Drag, Data(*p, delta));
    p = Find(id);
    if (!p) return;
  }
  auto hit = UiRaycaster::Raycast(ui_, pos);
  p->hit = hit ? &hit.graphic->object() : nullptr;
  SetHovered(*p, p->hit.get(), Data(*p, delta));
}

void InputSystem::HandleUp(int id, Vec2 pos) {
  Pointer* found = Find(id);
  if (!found) return;
  // The entry is copied and erased before handlers run, so no pointer into the list is held across
  // their calls.
  Pointer p = *found;
  pointers_.erase(pointers_.begin() + (found - pointers_.data()));
  Vec2 delta = pos - p.position;
  p.position = pos;
  if (id == primary_id_) {
    primary_held_ = false;
    primary_position_ = pos;
    primary_id_ = -1;
  }
  auto hit = UiRaycaster::Raycast(ui_, pos);
  SceneObject* hit_object = hit ? &hit.graphic->object() : nullptr;
  p.hit = hit_object;
  PointerEventData data = Data(p, delta);
  Send(p.pressHandler.get(), PointerEventKind::Up, data);
  // The release must lead to the same click handler as the press, not the same object: pressing a
  // button's icon and releasing on its label still clicks when neither handles clicks itself. A
  // drag that has begun rules the click out.
  if (p.eligibleForClick && p.clickHandler && FindPointerHandler(hit_object, PointerEventKind::Click) == p.clickHandler.get())
    Send(p.clickHandler.get(), PointerEventKind::Click, data);
  if (p.dragging) Send(p.dragHandler.get(), PointerEventKind::EndDrag, data);
  // A lifted finger hovers nothing.
  SceneObject* was = p.hovered.get();
  p.hovered = nullptr;
  Send(was, PointerEventKind::Exit, data);
}

}  // namespace engine
