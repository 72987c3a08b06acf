#include "engine/routine/routine_scheduler.hpp"

#include <algorithm>

#include "engine/scene/component.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"

namespace engine {

namespace {
// Waits compare accumulated float sums of frame deltas; allow for their rounding.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& s : list_) s->top.Reset();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.valid() || !host.IsAlive() || !host.object().activeInHierarchy()) return {};
  auto state = std::make_shared<RoutineState>();
  state->scheduler = this;
  state->host = &host;
  state->top = std::move(routine);
  state->top.handle().promise().state = state.get();
  state->current = state->top.handle();
  ++host.routine_count_;
  list_.push_back(state);
  Resume(*state);
  return RoutineHandle(state);
}

void RoutineScheduler::BeginWait(RoutineState& s, WaitKind kind, double amount, std::function<bool()> condition) {
  s.wait = kind;
  s.wait_length = amount;
  s.wait_frame = time_.frameCount();
  s.wait_start = kind == WaitKind::RealSeconds ? time_.unscaledTime() : time_.time();
  s.condition = std::move(condition);
  if (kind == WaitKind::EndOfFrame && in_end_of_frame_) ++s.wait_frame;  // this frame's end has passed
}

bool RoutineScheduler::Due(const RoutineState& s) const {
  const long long frame = time_.frameCount();
  switch (s.wait) {
    case WaitKind::NextFrame: return frame > s.wait_frame;
    case WaitKind::GameSeconds:
      return frame > s.wait_frame && time_.time() - s.wait_start + kTimeEpsilon >= s.wait_length;
    case WaitKind::RealSeconds:
      return frame > s.wait_frame && time_.unscaledTime() - s.wait_start + kTimeEpsilon >= s.wait_length;
    case WaitKind::Frames: return frame >= s.wait_frame + static_cast<long long>(s.wait_length);
    case WaitKind::Condition: return frame > s.wait_frame && (!s.condition || s.condition());
    case WaitKind::EndOfFrame:
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineScheduler::Resume(RoutineState& s) {
  auto h = s.current;
  s.wait = WaitKind::None;
  s.condition = nullptr;
  s.running = true;
  h.resume();
  s.running = false;
  auto top = s.top.handle();
  if (top.done()) {
    if (top.promise().error) {
      Component* host = s.host;
      world_.Guard(host, "a routine", [&] { std::rethrow_exception(top.promise().error); });
    }
    Finish(s);
  } else if (s.stop_requested) {
    Finish(s);
  }
}

void RoutineScheduler::Finish(RoutineState& s) {
  if (s.finished) return;
  s.finished = true;
  if (s.host) --s.host->routine_count_;
  s.host = nullptr;
  s.condition = nullptr;
  ++finished_;
  s.top.Reset();  // releases the frame and any nested frames it holds
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.state().lock();
  if (!s || s->finished) return;
  if (s->running) s->stop_requested = true;  // ends at its next suspension
  else Finish(*s);
}

void RoutineScheduler::StopAll(Component& host) {
  if (host.routine_count_ == 0) return;
  for (size_t i = 0; i < list_.size(); ++i) {
    auto& s = *list_[i];
    if (s.host != &host || s.finished) continue;
    if (s.running) s.stop_requested = true;
    else Finish(s);
  }
}

void RoutineScheduler::ResumeDue() {
  const size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<RoutineState> s = list_[i];  // a routine may start others (list grows)
    if (!s->finished && !s->running && Due(*s)) Resume(*s);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  in_end_of_frame_ = true;
  const long long frame = time_.frameCount();
  const size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<RoutineState> s = list_[i];
    if (!s->finished && !s->running && s->wait == WaitKind::EndOfFrame && frame >= s->wait_frame) Resume(*s);
  }
  in_end_of_frame_ = false;
  Compact();
}

void RoutineScheduler::Compact() {
  if (finished_ == 0) return;
  list_.erase(std::remove_if(list_.begin(), list_.end(), [](auto& s) { return s->finished; }), list_.end());
  finished_ = 0;
}

size_t RoutineScheduler::activeCount() const { return list_.size() - finished_; }

}  // namespace engine
