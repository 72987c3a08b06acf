#include "engine/backend/sdl/frame_pacer.hpp"

#include <thread>

namespace engine {

void FramePacer::Wait(int fps, bool vsyncPaced) {
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / RateFor(fps)));
  Clock::time_point now = Clock::now();
  if (!started_ || vsyncPaced) {
    started_ = true;
    next_ = now + (vsyncPaced ? Clock::duration::zero() : period);
    if (vsyncPaced) return;
  } else {
    next_ += period;
    // Far behind (a long frame, a stop in a debugger): start the schedule again from now
    // rather than running frames back to back to catch up.
    if (next_ + period < now) next_ = now;
  }
  std::this_thread::sleep_until(next_);
}

}  // namespace engine
