/*
 * Forwards every call unchanged to Orvik::Common::Master and keeps no state of its own. The
 * listeners live in the hook that is passed in, so one added through either class can be removed
 * through the other.
 */
#pragma once
#include "common/master.hpp"

// The game's copy of the library's pointer-event wiring: the same operations, names,
// arguments and behaviour as Orvik::Common::Master's.
class MasterCustom {
 public:
  static engine::PointerEventHook::Callback::Id AddPointerEventListener(engine::PointerEventHook& trigger,
                                                                         engine::PointerEventKind eventType,
                                                                         Orvik::Common::Master::PointerCallback callback) {
    // Keep the returned id if the callback must go later: a std::function cannot be compared with
    // another, so the id is what identifies it.
    return Orvik::Common::Master::AddPointerEventListener(trigger, eventType, std::move(callback));
  }
  template <class C, class M>
  static void AddPointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType, C* owner,
                                      M C::*method) {
    // The owner and method pair is the key for removal, so the same two must be given to
    // RemovePointerEventListener.
    Orvik::Common::Master::AddPointerEventListener(trigger, eventType, owner, method);
  }
  static void RemovePointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType,
                                         engine::PointerEventHook::Callback::Id callback) {
    Orvik::Common::Master::RemovePointerEventListener(trigger, eventType, callback);
  }
  template <class C, class M>
  static void RemovePointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType,
                                         C* owner, M C::*method) {
    Orvik::Common::Master::RemovePointerEventListener(trigger, eventType, owner, method);
  }
  static void RemoveAllPointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType) {
    // Entries are dropped by event type alone, so listeners that other code added for this type go
    // too.
    Orvik::Common::Master::RemoveAllPointerEventListener(trigger, eventType);
  }
};
