#pragma once
#include <memory>

#include "engine/routine/routine.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Component;
}

namespace Orvik::Common {

// A whole-second countdown run as a frame routine of a host component. A countdown from 3
// runs OnStart and OnTimeChange(3) inside Start, then OnTimeChange(2) and (1) a second
// apart, then OnTimeChange(0) and OnDone together, 3 seconds after the start. While
// PauseClock is true no new second begins: a second under way completes and is counted,
// and after the pause a full second is waited again. A countdown ends without callbacks
// when its host is destroyed or deactivated (IsRunning then stays true), and when this
// timer is destroyed. Main thread only.
class Timer {
 public:
  engine::Event<> OnStart;
  // The seconds left: at the start and after every second.
  engine::Event<int> OnTimeChange;
  // When the count reaches 0, or on Stop(true).
  engine::Event<> OnDone;
  bool PauseClock = false;
  bool IsRunning = false;

  // `mono` hosts the countdown routines.
  explicit Timer(engine::Component* mono);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // The seconds left; 0 when idle.
  int CurrentTime() const { return currentTime; }

  // Stops this timer's countdown without OnDone, then counts down from `_time` (game time,
  // or real time when `isUsingUnScaleTime`). A count of 0 or less runs OnStart,
  // OnTimeChange and OnDone inside the call. Nothing starts when the host is gone or inactive.
  void Start(int _time, bool isUsingUnScaleTime = false);
  // Idle at once (IsRunning false, 0 seconds left), the countdown stopped; then OnDone when
  // `callDone`, also when nothing was running.
  void Stop(bool callDone);

 private:
  engine::Routine Countdown(int time, bool unscaled, std::weak_ptr<int> generation, int mine);

  engine::Ref<engine::Component> _mono;
  engine::RoutineHandle countdown_;
  int currentTime = 0;
  // Bumped by every Start and Stop: a countdown whose number is no longer current, or whose
  // timer is gone, ends at once after a callback returns.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace Orvik::Common
