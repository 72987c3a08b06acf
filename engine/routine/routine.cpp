#include "engine/routine/routine.hpp"

#include "engine/routine/routine_scheduler.hpp"
#include "engine/routine/routine_state.hpp"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) return p.parent;  // a nested routine hands control back to its caller
  if (p.scheduler) p.scheduler->EndedRunning();
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  child.scheduler = parent.promise().scheduler;
  child.parent = parent;
  return h_;  // run the nested routine's first step now
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stop_requested;
}

}  // namespace engine
