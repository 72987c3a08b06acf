#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/input/keyboard.hpp"
#include "engine/input/pointer_event_data.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Graphic;
class Host;
class Log;
class UiRegistry;
class World;

// Pointer input (mouse or touch) and its routing to the UI, found through the UI registry
// (owned beside it by the app; drawing reads the same registry).
//
// Backends queue pointer events between frames; Dispatch (phase 3 of the frame) carries them
// out in order:
//   down  hit test at the point (UiRaycaster); Enter and Down go to the nearest handlers of
//         those kinds above the graphic hit; the nearest click handler and the nearest drag
//         handler are remembered.
//   move  once the pointer is more than dragThreshold canvas units from where it pressed and
//         a drag handler was found, BeginDrag goes to it and the click is off: if the drag
//         handler is not the press handler, the press handler hears Up at once (a button
//         inside a scroll view lets go and the view scrolls). Drag follows on every move.
//   up    Up to the press handler; Click to the click handler when no drag began and the
//         release hits the same click handler; EndDrag when dragging; then Exit.
// While the host's multi-touch is off, only one pointer is followed: any other pointer that
// goes down while it is held is ignored until it comes up. With multi-touch on, every pointer
// is followed on its own. The primary pointer is the first one down while none was held.
class InputSystem {
 public:
  InputSystem(World& world, Log& log, Host& host, const UiRegistry& ui);
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Positions in screen pixels, top-left origin.
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);
  void Dispatch();

  // Whether the primary pointer is held down (after the last Dispatch), and where it is.
  bool pointerHeld() const { return primary_held_; }
  Vec2 pointerPosition() const { return primary_position_; }

  // The topmost graphic taking hits at a screen point, or null.
  Graphic* Raycast(Vec2 screen) const;

  // Drag distance past which a press becomes a drag, in canvas units.
  float dragThreshold = 10;

  // What the last press hit: the graphic's object, and the object that took the press (a
  // handler of Down or Click above it), each empty when there was none.
  struct PressRecord {
    Ref<SceneObject> hit;
    Ref<SceneObject> handler;
  };
  const PressRecord& lastPress() const { return last_press_; }

  // Key presses, dispatched with the pointer events.
  Keyboard& keyboard() { return keyboard_; }
  const Keyboard& keyboard() const { return keyboard_; }

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    int id;
    Vec2 position;
  };
  struct Pointer {
    int id = 0;
    Vec2 position, pressPosition;
    Ref<SceneObject> hit, pressHandler, clickHandler, dragHandler, hovered;
    bool dragging = false;
    bool eligibleForClick = false;
    ScreenMapping mapping;
  };

  void HandleDown(int id, Vec2 pos);
  void HandleMove(int id, Vec2 pos);
  void HandleUp(int id, Vec2 pos);
  Pointer* Find(int id);
  PointerEventData Data(const Pointer& p, Vec2 delta) const;
  void Send(SceneObject* target, PointerEventKind kind, const PointerEventData& data);
  void SetHovered(Pointer& p, SceneObject* now, const PointerEventData& data);

  World& world_;
  Log& log_;
  Host& host_;
  const UiRegistry& ui_;
  Keyboard keyboard_;
  std::deque<Queued> queue_;
  std::vector<Pointer> pointers_;
  int primary_id_ = -1;
  bool primary_held_ = false;
  Vec2 primary_position_;
  PressRecord last_press_;
};

// The nearest object from `from` upwards with a running component handling `kind`, or null.
SceneObject* FindPointerHandler(SceneObject* from, PointerEventKind kind);

}  // namespace engine
