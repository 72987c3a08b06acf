#pragma once
#include "engine/math/vec.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/screen_mapping.hpp"

namespace engine {

// The kinds of pointer event the UI hears. Down, Up and Click go to the nearest object that
// handles them above the graphic hit at the press; Enter and Exit when the pointer comes onto
// or leaves it; BeginDrag, Drag and EndDrag to the nearest drag handler once the pointer has
// moved past the drag threshold.
enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag };

// What a pointer handler is told about the pointer.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, top-left origin
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // since the pointer's previous event
  bool dragging = false;
  // The object of the graphic under the pointer (empty over nothing).
  Ref<SceneObject> hitObject;
  // The mapping of the canvas hit, to turn positions into world or canvas units.
  ScreenMapping mapping;

  Vec2 worldPosition() const { return mapping.ScreenToWorld(position); }
  Vec2 pressWorldPosition() const { return mapping.ScreenToWorld(pressPosition); }
};

}  // namespace engine
