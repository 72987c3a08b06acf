#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/routine/routine_state.hpp"

namespace engine {

class Component;
class Time;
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
  void BeginWait(std::coroutine_handle<> h, WaitKind kind, double amount,
                 std::shared_ptr<std::function<bool()>> condition);

 private:
  // What the per-frame pass reads, kept small and contiguous.
  struct Slot {
    std::coroutine_handle<> current;  // the innermost suspended frame
    double deadline = 0;              // game or real time at which a timed wait is over
    long long frame = 0;              // frame the wait began in (or is due in)
    RoutineState* state = nullptr;
    WaitKind wait = WaitKind::None;
    bool running = false;
    bool finished = false;
  };

  bool Due(const Slot& s) const;
  void Resume(size_t index);
  void Finish(size_t index);
  void Compact();

  Time& time_;
  World& world_;
  std::vector<Slot> slots_;
  std::vector<std::shared_ptr<RoutineState>> states_;  // same order as slots_
  std::vector<size_t> resuming_;                        // slots being resumed, innermost last
  size_t finished_ = 0;
  bool in_end_of_frame_ = false;
};

}  // namespace engine
