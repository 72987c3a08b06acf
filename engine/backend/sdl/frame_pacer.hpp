#pragma once
#include <chrono>

namespace engine {

// Holds the frame loop to its target frame rate without spinning: it sleeps until the next
// frame is due. A frame whose present already waited for the display's refresh at that
// rate is not held again.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // The frame rate the loop runs at for a target: fps <= 0 means the default, 60.
  static int RateFor(int fps) { return fps > 0 ? fps : 60; }

  // Waits for the next frame at `fps`. `vsyncPaced`: the frame just presented waited for a
  // refresh of the same rate.
  void Wait(int fps, bool vsyncPaced);
  // When the next frame is due (for tests).
  Clock::time_point nextFrame() const { return next_; }

 private:
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace engine
