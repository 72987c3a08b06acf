/*
 * Wraps the engine's waits in coroutines that call a given function after or between them;
 * parameters are taken by value because a routine outlives the call that made it, and references
 * to the caller's temporaries would dangle.
 */
#include "common/delay_call_master.hpp"

#include "engine/routine/routine_scheduler.hpp"

namespace Orvik::Common {

namespace {
engine::Wait WaitSeconds(float seconds, bool unscaled) {
  return unscaled ? engine::RealSeconds(seconds) : engine::Seconds(seconds);
}
}  // namespace

engine::Routine DelayCallMaster::WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime) {
  co_await WaitSeconds(time, isUsingUnscaleTime);
  if (OnComplete) OnComplete();
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void(int)> action, bool isUsingUnscaleTime) {
  for (int count = 0;; ++count) {
    if (action) action(count);
    co_await WaitSeconds(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime) {
  // Puts the first call a frame after the start, unlike the counting overload above, which makes
  // it within the start.
  co_await engine::NextFrame();
  for (;;) {
    if (action) action();
    co_await WaitSeconds(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::RepeatCall(float timeRate, int callTimes, std::function<void(int)> action,
                                            bool isUsingUnscaleTime) {
  for (int count = 0; count < callTimes; ++count) {
    if (action) action(count);
    // Also waits after the last call: 3 calls at a rate of 2 s run at about 0, 2 and 4 s, and the
    // routine ends at about 6 s.
    co_await WaitSeconds(timeRate, isUsingUnscaleTime);
  }
}

engine::Routine DelayCallMaster::WaitForEndOfFrame(std::function<void()> action) {
  co_await engine::EndOfFrame();
  if (action) action();
}

engine::Routine DelayCallMaster::WaitForFrame(std::function<void()> action, int frame) {
  co_await engine::Frames(frame);
  if (action) action();
}

}  // namespace Orvik::Common
