#pragma once
#include "engine/input/pointer_event_data.hpp"

namespace engine {

// Implemented by components that take pointer events (buttons, pointer-event hooks, scroll
// views). The input system routes each event to the nearest object, from the graphic hit
// upwards, that has a running component handling the event's kind, and tells every such
// component on that object. An exception thrown by OnPointer is caught and logged.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointer(PointerEventKind kind) const = 0;
  virtual void OnPointer(PointerEventKind kind, const PointerEventData& data) = 0;
};

}  // namespace engine
