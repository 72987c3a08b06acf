#pragma once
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
  void ResumeDue();        // after the per-frame hooks
  void ResumeEndOfFrame();  // after drawing

  size_t activeCount() const;

  // Used by the waits.
  void BeginWait(RoutineState& s, WaitKind kind, double amount, std::function<bool()> condition);

 private:
  bool Due(const RoutineState& s) const;
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  void Compact();

  Time& time_;
  World& world_;
  std::vector<std::shared_ptr<RoutineState>> list_;
  size_t finished_ = 0;
  bool in_end_of_frame_ = false;
};

}  // namespace engine
