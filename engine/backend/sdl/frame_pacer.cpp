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
  // Far behind (a long frame, a stop in a debugger): the next frame starts at once and the
  // schedule again from it, rather than running frames back to back to catch up (nor
  // sleeping a whole period after a frame that was already late). The rate just went up:
  // the next frame is a period away.
  if (next_ + period < now)
    next_ = now;
  else if (next_ > now + period)
    next_ = now + period;
  if (sleeper) {
    if (sleeper(next_)) next_ = Clock::now();
  } else {
    std::this_thread::sleep_until(next_);
  }
}

}  // namespace engine
