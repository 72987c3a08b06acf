#pragma once
#include <chrono>
#include <functional>

namespace engine {

// Holds the frame loop to its target frame rate without spinning: it sleeps until the next
// frame is due. A frame whose present already waited for the display's refresh at that
// rate is not held again.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Sleeps until the time given or until something wakes it early (input); true when woken.
  using Sleeper = std::function<bool(Clock::time_point)>;

  // The frame rate the loop runs at for a target: fps <= 0 means the default, 60.
  static int RateFor(int fps) { return fps > 0 ? fps : 60; }

  // Waits for the next frame at `fps`. `vsyncPaced`: the frame just presented waited for a
  // refresh of the same rate. Woken early, the next frame starts at once and the schedule
  // starts again from it.
  void Wait(int fps, bool vsyncPaced, const Sleeper& sleeper = nullptr);
  // When the next frame is due (for tests).
  Clock::time_point nextFrame() const { return next_; }

 private:
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace engine
