/*
 * Forwards a component's accessors and routine calls to its scene object, and through it to the
 * world and its systems. The accessors dereference object_, which SceneObject::Attach sets after
 * construction, so a component's constructor can't use them.
 */
#include "engine/scene/component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
EngineContext& Component::context() const { return object_->context(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Before attachment, or once destroyed, only the flag changes and the world isn't told.
  if (object_ && !destroyed_) object_->world().OnEnabledChanged(*this);
}

bool Component::dying() const { return destroyed_ || (object_ && object_->destroyed_); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) { return context().routines().Start(*this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& handle) { context().routines().Stop(handle); }
void Component::StopAllRoutines() { context().routines().StopAll(*this); }

std::string Component::DebugName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If demangling
  // fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string type = status == 0 && demangled ? demangled.get() : mangled;
  return (object_ ? object_->Path() : std::string("?")) + " (" + type + ")";
}

}  // namespace engine
