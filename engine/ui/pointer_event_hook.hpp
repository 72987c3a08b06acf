#pragma once
#include <vector>

#include "engine/input/pointer_handler.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"

namespace engine {

// Runs callbacks for pointer events on its object's graphics (the egg, a balloon, an intro
// picture). Entries are kept in the order added; several may share a kind and each runs, in
// order. It takes only the kinds it has an entry for, so a hook with just a click entry lets
// drags through to a scroll view above.
class PointerEventHook : public Component, public PointerHandler {
 public:
  using Callback = Event<const PointerEventData&>;
  struct Entry {
    PointerEventKind kind;
    Callback callback;
  };
  std::vector<Entry> triggers;

  // The first entry of the kind, created at the end when there is none; its callback list.
  Callback& EntryFor(PointerEventKind kind);
  // Adds a callback to the first entry of the kind (creating it), returning its id.
  Callback::Id AddListener(PointerEventKind kind, std::function<void(const PointerEventData&)> fn);

  bool HandlesPointer(PointerEventKind kind) const override;
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;
};

}  // namespace engine
