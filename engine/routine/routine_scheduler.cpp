#include "engine/routine/routine_scheduler.hpp"

#include "engine/scene/component.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace engine {

namespace {
// Waits compare accumulated sums of frame deltas; allow for their rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : states_) s->top.Reset();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.valid() || !host.IsAlive() || !host.object().activeInHierarchy()) return {};
  auto state = std::make_shared<RoutineState>();
  state->host = &host;
  state->top = std::move(routine);
  state->top.handle().promise().scheduler = this;
  state->slot = slots_.size();
  Slot slot;
  slot.current = state->top.handle();
  slot.state = state.get();
  slots_.push_back(slot);
  states_.push_back(state);
  ++host.routine_count_;
  Resume(state->slot);
  return RoutineHandle(state);
}

void RoutineScheduler::BeginWait(std::coroutine_handle<> h, WaitKind kind, double amount,
                                 std::shared_ptr<std::function<bool()>> condition) {
  Slot& s = slots_[resuming_.back()];
  s.current = h;
  s.wait = kind;
  s.frame = time_.frameCount();
  if (kind == WaitKind::GameSeconds) s.deadline = time_.time() + amount;
  else if (kind == WaitKind::RealSeconds) s.deadline = time_.unscaledTime() + amount;
  else if (kind == WaitKind::Frames) s.frame += static_cast<long long>(amount);
  else if (kind == WaitKind::EndOfFrame && in_end_of_frame_) ++s.frame;  // this frame's end has passed
  if (condition) s.state->condition = std::move(condition);
}

bool RoutineScheduler::Due(const Slot& s) const {
  const long long frame = time_.frameCount();
  switch (s.wait) {
    case WaitKind::NextFrame: return frame > s.frame;
    case WaitKind::GameSeconds: return frame > s.frame && time_.time() + kTimeEpsilon >= s.deadline;
    case WaitKind::RealSeconds: return frame > s.frame && time_.unscaledTime() + kTimeEpsilon >= s.deadline;
    case WaitKind::Frames: return frame >= s.frame;
    case WaitKind::Condition: return frame > s.frame && (!s.state->condition || (*s.state->condition)());
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::Resume(size_t index) {
  std::coroutine_handle<> h = slots_[index].current;
  slots_[index].wait = WaitKind::None;
  slots_[index].running = true;
  resuming_.push_back(index);
  h.resume();  // may start other routines, which grow slots_: index stays valid, references don't
  resuming_.pop_back();
  Slot& s = slots_[index];
  s.running = false;
  RoutineState& state = *s.state;
  if (state.condition && s.wait != WaitKind::Condition) state.condition.reset();
  auto top = state.top.handle();
  if (top.done()) {
    if (top.promise().error)
      world_.Guard(state.host, "a routine", [&] { std::rethrow_exception(top.promise().error); });
    Finish(index);
  } else if (state.stop_requested) {
    Finish(index);
  }
}

void RoutineScheduler::Finish(size_t index) {
  Slot& s = slots_[index];
  if (s.finished) return;
  s.finished = true;
  RoutineState& state = *s.state;
  state.finished = true;
  if (state.host) --state.host->routine_count_;
  state.host = nullptr;
  state.condition.reset();
  ++finished_;
  state.top.Reset();  // releases the frame and any nested frames it holds
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto state = handle.state().lock();
  if (!state || state->finished) return;
  if (slots_[state->slot].running) state->stop_requested = true;  // ends at its next suspension
  else Finish(state->slot);
}

void RoutineScheduler::StopAll(Component& host) {
  if (host.routine_count_ == 0) return;
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.finished || s.state->host != &host) continue;
    if (s.running) s.state->stop_requested = true;
    else Finish(i);
  }
}

void RoutineScheduler::ResumeDue() {
  const size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if (!s.finished && !s.running && Due(s)) Resume(i);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  in_end_of_frame_ = true;
  const long long frame = time_.frameCount();
  const size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if (!s.finished && !s.running && s.wait == WaitKind::EndOfFrame && frame >= s.frame) Resume(i);
  }
  in_end_of_frame_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  if (finished_ == 0 || !resuming_.empty()) return;
  size_t w = 0;
  for (size_t r = 0; r < slots_.size(); ++r) {
    if (slots_[r].finished) continue;
    slots_[w] = slots_[r];
    states_[w] = std::move(states_[r]);
    states_[w]->slot = w;
    ++w;
  }
  slots_.resize(w);
  states_.resize(w);
  finished_ = 0;
}

}  // namespace engine
