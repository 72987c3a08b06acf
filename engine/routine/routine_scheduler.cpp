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

bool RoutineScheduler::Due(const Slot& s) const {
  const long long frame = time_.frameCount();
  switch (s.wait) {
    case WaitKind::NextFrame: return frame > s.frame;
    case WaitKind::GameSeconds: return frame > s.frame && time_.time() + kTimeEpsilon >= s.deadline;
    case WaitKind::RealSeconds: return frame > s.frame && time_.unscaledTime() + kTimeEpsilon >= s.deadline;
    case WaitKind::Frames: return frame >= s.frame;
    case WaitKind::Condition: return frame > s.frame && (!s.state->condition || s.state->condition());
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
  }
  return false;
}

// The hot path of every resumption, inlined into the frame pass; what is rare (a routine
// that ended, was stopped or leaves a condition behind) goes to AfterResume.
[[gnu::always_inline]] inline void RoutineScheduler::Resume(size_t index) {
  Slot* s = &slots_[index];
  std::coroutine_handle<> h = s->current;
  s->wait = WaitKind::None;  // marks it running
  const size_t saved = current_;
  current_ = index;
  ++resume_depth_;
  h.resume();  // may start other routines, which grow slots_: the index stays valid, pointers don't
  --resume_depth_;
  current_ = saved;
  s = &slots_[index];
  // A routine that suspends always sets a wait; none means it ended.
  if (s->wait == WaitKind::None || s->has_condition || s->stop_requested) [[unlikely]]
    AfterResume(index);
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.valid() || !host.IsAlive() || host.dying() || !host.object().activeInHierarchy()) return {};
  auto state = std::make_shared<RoutineState>();
  state->host = &host;
  state->top = std::move(routine);
  state->top.handle().promise().scheduler = this;
  state->slot = slots_.size();
  Slot slot;
  slot.current = state->top.handle();
  slot.top = state->top.handle();
  slot.state = state.get();
  slots_.push_back(slot);
  states_.push_back(state);
  ++host.routine_count_;
  Resume(state->slot);
  return RoutineHandle(state);
}

void RoutineScheduler::AfterResume(size_t index) {
  Slot& s = slots_[index];
  if (s.has_condition && s.wait != WaitKind::Condition) {
    s.state->condition = nullptr;
    s.has_condition = false;
  }
  if (s.top.done()) {
    // Tested in place: copying an exception_ptr is a library call even when it is empty.
    if (s.top.promise().error) {
      auto error = s.top.promise().error;
      world_.Guard(s.state->host, "a routine", [&] { std::rethrow_exception(error); });
    }
    Finish(index);
  } else if (s.stop_requested) {
    Finish(index);
  }
}

void RoutineScheduler::Finish(size_t index) {
  Slot& s = slots_[index];
  if (s.finished) return;
  s.finished = true;
  s.wait = WaitKind::None;
  RoutineState& state = *s.state;
  state.finished = true;
  if (state.host) --state.host->routine_count_;
  state.host = nullptr;
  state.condition = nullptr;
  s.has_condition = false;
  ++finished_;
  state.top.Reset();  // releases the frame and any nested frames it holds
}

// A routine stopped while it runs ends at its next suspension. It lets go of its host now:
// the host may be destroyed before then (a routine that destroys its own object).
void RoutineScheduler::RequestStop(size_t index) {
  Slot& s = slots_[index];
  s.stop_requested = s.state->stop_requested = true;
  if (Component* host = s.state->host) {
    --host->routine_count_;
    s.state->host = nullptr;
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto state = handle.state().lock();
  if (!state || state->finished) return;
  Slot& s = slots_[state->slot];
  if (s.running() && resume_depth_ > 0) RequestStop(state->slot);
  else Finish(state->slot);
}

void RoutineScheduler::StopAll(Component& host) {
  if (host.routine_count_ == 0) return;
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.finished || s.state->host != &host) continue;
    if (s.running() && resume_depth_ > 0) RequestStop(i);
    else Finish(i);
  }
}

void RoutineScheduler::ResumeDue() {
  const size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if (Due(s)) Resume(i);  // false for running and finished routines: they wait for nothing
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  in_end_of_frame_ = true;
  const long long frame = time_.frameCount();
  const size_t n = slots_.size();
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if (s.wait == WaitKind::EndOfFrame && frame >= s.frame) Resume(i);
  }
  in_end_of_frame_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  if (finished_ == 0 || resume_depth_ > 0) return;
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
