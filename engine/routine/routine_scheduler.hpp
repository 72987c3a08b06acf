#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/routine/routine_state.hpp"
#include "engine/time/time.hpp"

namespace engine {

class Component;
class World;

// Runs frame routines. Resumption within a frame follows the order of starting.
class RoutineScheduler {
 public:
  RoutineScheduler(Time& time, World& world) : time_(time), world_(world) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine's first step inside this call, then keeps it until it ends.
  RoutineHandle Start(Component& host, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(Component& host);

  // Frame phases.
  void ResumeDue();         // after the per-frame hooks
  void ResumeEndOfFrame();  // after drawing

  size_t activeCount() const { return slots_.size() - finished_; }

  // Called by a wait from inside the routine being resumed.
  void BeginWait(std::coroutine_handle<> h, WaitKind kind, double amount);
  void BeginConditionWait(std::coroutine_handle<> h, std::function<bool()> condition);
  // Called when the routine being resumed reaches its end (not a nested one).
  void EndedRunning() {
    if (current_slot_) current_slot_->attention |= kEnded;
  }

 private:
  // What the per-frame pass reads, kept small and contiguous (two to a cache line); the
  // rest of a routine sits in its RoutineState, at the same index in states_.
  struct Slot {
    std::coroutine_handle<> current;  // the innermost suspended frame
    double deadline = 0;              // game or real time at which a timed wait is over
    long long frame = 0;              // frame the wait began in (or is due in)
    WaitKind wait = WaitKind::None;
    bool finished = false;
    uint8_t attention = 0;  // kEnded, kStopRequested, kHasCondition: left for AfterResume
    // A running or finished routine waits for nothing (WaitKind::None), so the frame pass
    // only has to ask Due, and a routine that waits for nothing and has not finished is the
    // one running right now.
    bool running() const { return wait == WaitKind::None && !finished; }
  };
  static constexpr uint8_t kStopRequested = 1;  // stopped while it ran: it ends at its next wait
  static constexpr uint8_t kHasCondition = 2;   // its state holds a condition to let go of
  static constexpr uint8_t kEnded = 4;          // its body has run to its end (or thrown)

  bool Due(size_t index, long long frame) const;
  void ResumeRaised(size_t index);
  void AfterResume(size_t index);
  void Finish(size_t index);
  void RequestStop(size_t index);
  void Compact();

  Time& time_;
  World& world_;
  std::vector<Slot> slots_;
  std::vector<std::shared_ptr<RoutineState>> states_;  // same order as slots_
  // The slot of the routine being resumed, null between resumptions; a start from inside a
  // routine puts it back afterwards (as an index: the start may move the slots).
  Slot* current_slot_ = nullptr;
  int resume_depth_ = 0;  // above 0 inside a frame pass or a start's first step
  size_t finished_ = 0;
  bool in_end_of_frame_ = false;
};

// Inline: every routine passes through here on every wait.
inline void RoutineScheduler::BeginWait(std::coroutine_handle<> h, WaitKind kind, double amount) {
  Slot& s = *current_slot_;
  s.current = h;
  s.wait = kind;
  s.frame = time_.frameCount();
  if (kind == WaitKind::GameSeconds) s.deadline = time_.time() + amount;
  else if (kind == WaitKind::RealSeconds) s.deadline = time_.unscaledTime() + amount;
  else if (kind == WaitKind::Frames) s.frame += static_cast<long long>(amount);
  else if (kind == WaitKind::EndOfFrame && in_end_of_frame_) ++s.frame;  // this frame's end has passed
}

inline void RoutineScheduler::BeginConditionWait(std::coroutine_handle<> h, std::function<bool()> condition) {
  BeginWait(h, WaitKind::Condition, 0);
  states_[static_cast<size_t>(current_slot_ - slots_.data())]->condition = std::move(condition);
  current_slot_->attention |= kHasCondition;
}

inline void Wait::await_suspend(Routine::Handle h) { h.promise().scheduler->BeginWait(h, kind_, amount_); }

template <WaitKind K>
inline void FrameWait<K>::await_suspend(Routine::Handle h) {
  h.promise().scheduler->BeginWait(h, K, 0);
}

inline void ConditionWait::await_suspend(Routine::Handle h) {
  h.promise().scheduler->BeginConditionWait(h, std::move(condition_));
}

}  // namespace engine
