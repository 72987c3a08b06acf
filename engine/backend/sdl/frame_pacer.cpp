#include "engine/backend/sdl/frame_pacer.hpp"

#include <thread>

namespace engine {

void FramePacer::Wait(int fps, bool vsyncPaced, const Sleeper& sleeper) {
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / RateFor(fps)));
  Clock::time_point now = Clock::now();
  if (vsyncPaced) {
    next_ = now;
    started_ = true;
    return;
  }
  if (!started_) {
    started_ = true;
    next_ = now;
  }
  next_ += period;
  // Far behind (a long frame, a stop in a debugger), or the rate just went up: start the
  // schedule again from now rather than running frames back to back.
  if (next_ + period < now || next_ > now + period) next_ = now + period;
  if (sleeper) {
    if (sleeper(next_)) next_ = Clock::now();
  } else {
    std::this_thread::sleep_until(next_);
  }
}

}  // namespace engine
