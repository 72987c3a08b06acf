/*
 * Keeps callbacks in entries tagged with a pointer event kind. Listeners join the first entry of
 * their kind, and the mere presence of an entry, even with no callbacks, makes HandlesPointer
 * accept that kind.
 */
#include "engine/ui/pointer_event_hook.hpp"

#include "engine/scene/world.hpp"

namespace engine {

PointerEventHook::Callback& PointerEventHook::EntryFor(PointerEventKind kind) {
  for (auto& e : triggers)
    if (e.kind == kind) return e.callback;
  // Growing the vector may move the entries, so don't hold a reference from an earlier call across
  // this.
  triggers.push_back({kind, {}});
  return triggers.back().callback;
}

PointerEventHook::Callback::Id PointerEventHook::AddListener(PointerEventKind kind,
                                                             std::function<void(const PointerEventData&)> fn) {
  return EntryFor(kind).Add(std::move(fn));
}

bool PointerEventHook::HandlesPointer(PointerEventKind kind) const {
  for (auto& e : triggers)
    if (e.kind == kind) return true;
  return false;
}

void PointerEventHook::OnPointer(PointerEventKind kind, const PointerEventData& data) {
  // Copies: a callback may change the entries while they run.
  std::vector<Callback> run;
  for (auto& e : triggers)
    if (e.kind == kind) run.push_back(e.callback);
  for (auto& cb : run) world().Guard(this, "a pointer-event callback", [&] { cb.Raise(data); });
}

}  // namespace engine
