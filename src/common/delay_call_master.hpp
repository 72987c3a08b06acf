#pragma once
#include <functional>

#include "engine/routine/routine.hpp"

namespace Orvik::Common {

// Factories of waiting and repeating frame routines. Each returns a routine for the caller
// to start on a host component of its choice (which may stop it, and whose end ends it).
// `isUsingUnscaleTime` true makes every wait count real time, false game time. An empty
// action is skipped wherever it would run; the repeating routines go on all the same.
class DelayCallMaster {
 public:
  // Waits `time` seconds, runs OnComplete once, ends.
  static engine::Routine WaitAndDoIE(float time, std::function<void()> OnComplete, bool isUsingUnscaleTime = false);

  // Runs action(0) at once (within the start), then action(1), action(2), ... every
  // `timeRate` seconds, without end.
  static engine::Routine RepeatCall(float timeRate, std::function<void(int)> action, bool isUsingUnscaleTime = false);
  // Waits one frame, runs action(), then runs it again every `timeRate` seconds, without end.
  static engine::Routine RepeatCall(float timeRate, std::function<void()> action, bool isUsingUnscaleTime = false);
  // Runs action(0) at once, then the next every `timeRate` seconds up to
  // action(callTimes - 1), waits one more `timeRate` and ends; callTimes <= 0 ends at once
  // without a call.
  static engine::Routine RepeatCall(float timeRate, int callTimes, std::function<void(int)> action,
                                    bool isUsingUnscaleTime = false);

  // Waits for the end of the current frame (after drawing), runs action, ends.
  static engine::Routine WaitForEndOfFrame(std::function<void()> action);
  // Waits `frame` frames (one per frame step), runs action, ends; frame <= 0 runs it at
  // once, within the start.
  static engine::Routine WaitForFrame(std::function<void()> action, int frame);
};

}  // namespace Orvik::Common
