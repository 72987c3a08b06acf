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

bool RoutineScheduler::Due(size_t index, long long frame) const {
  const Slot& s = slots_[index];
  if (s.wait == WaitKind::NextFrame) [[likely]] return frame > s.frame;  // the commonest wait, before the switch
  switch (s.wait) {
    case WaitKind::NextFrame: return frame > s.frame;
    case WaitKind::GameSeconds: return frame > s.frame && time_.time() + kTimeEpsilon >= s.deadline;
    case WaitKind::RealSeconds: return frame > s.frame && time_.unscaledTime() + kTimeEpsilon >= s.deadline;
    case WaitKind::Frames: return frame >= s.frame;
    case WaitKind::Condition: {
      if (frame <= s.frame) return false;
      const RoutineState& state = *states_[index];
      return !state.condition || state.condition();
    }
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
  }
  return false;
}

// The hot path of every resumption, inlined into the frame pass; what is rare (a routine
// that ended, was stopped or leaves a condition behind) is flagged in its slot and goes to
// AfterResume. The caller has raised resume_depth_: a frame pass does it once for all its
// routines, since counting up and down around each call chains every resumption to the one
// before it through memory.
[[gnu::always_inline]] inline void RoutineScheduler::ResumeRaised(size_t index) {
  Slot* s = &slots_[index];
  std::coroutine_handle<> h = s->current;
  s->wait = WaitKind::None;  // marks it running
  current_slot_ = s;
  h.resume();  // may start other routines, which grow slots_: the index stays valid, pointers don't
  current_slot_ = nullptr;
  if (slots_[index].attention) [[unlikely]]
    AfterResume(index);
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.valid() || !host.IsAlive() || host.dying() || !host.object().activeInHierarchy()) return {};
  auto state = std::make_shared<RoutineState>();
  state->host = &host;
  state->top = std::move(routine);
  state->top.handle().promise().scheduler = this;
  // Taken before the new slot may move the others.
  const ptrdiff_t outer = current_slot_ ? current_slot_ - slots_.data() : -1;
  state->slot = slots_.size();
  Slot slot;
  slot.current = state->top.handle();
  slots_.push_back(slot);
  states_.push_back(state);
  ++host.routine_count_;
  ++resume_depth_;
  ResumeRaised(state->slot);
  --resume_depth_;
  current_slot_ = outer >= 0 ? slots_.data() + outer : nullptr;
  return RoutineHandle(state);
}

void RoutineScheduler::AfterResume(size_t index) {
  Slot& s = slots_[index];
  RoutineState& state = *states_[index];  // stays put when routines started below grow states_
  if ((s.attention & kHasCondition) && s.wait != WaitKind::Condition) {
    state.condition = nullptr;
    s.attention &= ~kHasCondition;
  }
  const Routine::Handle top = state.top.handle();
  if (top.done()) {
    // Tested in place: copying an exception_ptr is a library call even when it is empty.
    if (top.promise().error) {
      auto error = top.promise().error;
      world_.Guard(state.host, "a routine", [&] { std::rethrow_exception(error); });
    }
    Finish(index);
  } else if (s.attention & kStopRequested) {
    Finish(index);
  }
}

void RoutineScheduler::Finish(size_t index) {
  Slot& s = slots_[index];
  if (s.finished) return;
  s.finished = true;
  s.wait = WaitKind::None;
  s.attention &= ~kHasCondition;
  RoutineState& state = *states_[index];
  state.finished = true;
  if (state.host) --state.host->routine_count_;
  state.host = nullptr;
  state.condition = nullptr;
  ++finished_;
  state.top.Reset();  // releases the frame and any nested frames it holds
}

// A routine stopped while it runs ends at its next suspension. It lets go of its host now:
// the host may be destroyed before then (a routine that destroys its own object).
void RoutineScheduler::RequestStop(size_t index) {
  RoutineState& state = *states_[index];
  slots_[index].attention |= kStopRequested;
  state.stop_requested = true;
  if (Component* host = state.host) {
    --host->routine_count_;
    state.host = nullptr;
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
    if (s.finished || states_[i]->host != &host) continue;
    if (s.running() && resume_depth_ > 0) RequestStop(i);
    else Finish(i);
  }
}

void RoutineScheduler::ResumeDue() {
  const long long frame = time_.frameCount();
  const size_t n = slots_.size();
  ++resume_depth_;
  for (size_t i = 0; i < n; ++i) {
    if (Due(i, frame)) ResumeRaised(i);  // false for running and finished routines: they wait for nothing
  }
  --resume_depth_;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  in_end_of_frame_ = true;
  const long long frame = time_.frameCount();
  const size_t n = slots_.size();
  ++resume_depth_;
  for (size_t i = 0; i < n; ++i) {
    const Slot& s = slots_[i];
    if (s.wait == WaitKind::EndOfFrame && frame >= s.frame) ResumeRaised(i);
  }
  --resume_depth_;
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
