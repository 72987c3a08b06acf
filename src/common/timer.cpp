/*
 * Runs the countdown as a coroutine on the host. Each countdown carries a weak reference to the
 * generation counter and the number it started with; Stop, which Start calls first, and the
 * destructor raise the counter, so an older countdown sees the mismatch and returns.
 */
#include "common/timer.hpp"

#include "engine/scene/component.hpp"

namespace Orvik::Common {

namespace {
bool Current(const std::weak_ptr<int>& generation, int mine) {
  auto g = generation.lock();
  return g && *g == mine;
}
}  // namespace

Timer::Timer(engine::Component* mono) : _mono(mono) {}

Timer::~Timer() {
  ++*generation_;
  if (auto* host = _mono.get()) host->StopRoutine(countdown_);
}

void Timer::Start(int _time, bool isUsingUnScaleTime) {
  Stop(false);
  auto* host = _mono.get();
  if (!host) return;
  countdown_ = host->StartRoutine(Countdown(_time, isUsingUnScaleTime, generation_, *generation_));
}

void Timer::Stop(bool callDone) {
  IsRunning = false;
  currentTime = 0;
  ++*generation_;
  if (auto* host = _mono.get()) host->StopRoutine(countdown_);
  countdown_ = {};
  // Raised last, after the state is reset, so a handler can call Start without its new countdown
  // being wiped.
  if (callDone) OnDone.Raise();
}

// Reads `this` only while Current(): a callback may stop, restart or destroy this timer.
engine::Routine Timer::Countdown(int time, bool unscaled, std::weak_ptr<int> generation, int mine) {
  PauseClock = false;
  IsRunning = true;
  OnStart.Raise();
  if (!Current(generation, mine)) co_return;
  // Set only after OnStart, so CurrentTime() is still 0 while the OnStart handlers run.
  currentTime = time;
  OnTimeChange.Raise(currentTime);
  for (;;) {
    if (!Current(generation, mine)) co_return;
    if (currentTime <= 0) {
      IsRunning = false;
      // Nothing touches the timer after this, since a handler may have destroyed it.
      OnDone.Raise();
      co_return;
    }
    while (PauseClock) {
      co_await engine::NextFrame();
      if (!Current(generation, mine)) co_return;
    }
    co_await (unscaled ? engine::RealSeconds(1) : engine::Seconds(1));
    if (!Current(generation, mine)) co_return;
    --currentTime;
    OnTimeChange.Raise(currentTime);
  }
}

}  // namespace Orvik::Common
