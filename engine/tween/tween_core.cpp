#include "engine/tween/tween_core.hpp"

#include <cmath>
#include <limits>

#include "engine/tween/sequence_core.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine {

TweenCore& TweenCore::root() {
  TweenCore* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

double TweenCore::FullDuration() const {
  if (loops_ < 0) return parent_ ? Duration() : std::numeric_limits<double>::infinity();
  return Duration() * loops_;
}

void TweenCore::Advance(double dt) {
  if (delay_done_ < delay_) {
    delay_done_ += dt;
    if (delay_done_ < delay_ - kEpsilon) return;
    dt = delay_done_ > delay_ ? delay_done_ - delay_ : 0;
    delay_done_ = delay_;
  }
  EnsureStarted();
  if (!IsAlive()) return;
  elapsed_ += dt;
  GotoElapsed(elapsed_);
}

void TweenCore::EnsureStarted() {
  if (started_) return;
  started_ = true;
  Startup();
}

void TweenCore::GotoElapsed(double elapsed) {
  EnsureStarted();
  if (!IsAlive()) return;
  elapsed_ = elapsed;
  const double d = Duration();
  const double full = FullDuration();
  const int loops = loops_ < 0 && parent_ ? 1 : loops_;
  bool done = elapsed >= full - kEpsilon || d <= 0;
  int loop = 0;
  double position = d;
  if (done) {
    loop = loops > 0 ? loops - 1 : 0;
  } else {
    double k = std::floor((elapsed + kEpsilon) / d);
    loop = static_cast<int>(k);
    position = elapsed - k * d;
    if (position < 0) position = 0;
  }
  if (loop != loop_) {
    // Finish the loop that was playing so its end values and callbacks are not skipped.
    if (loop > loop_) {
      ApplyLoop(loop_, d);
      if (!IsAlive()) return;
    }
    loop_ = loop;
    OnLoopStart();
  }
  ApplyLoop(loop, position);
  if (!IsAlive()) return;
  if (on_update_) runner_.Call(on_update_, "an update callback");
  if (!IsAlive()) return;
  if (done && !complete_) {
    complete_ = true;
    if (on_complete_) runner_.Call(on_complete_, "a completion callback");
  }
}

void TweenCore::ApplyLoop(int loop, double position) {
  bool backwards = loop_type_ == LoopType::Yoyo && (loop % 2) == 1;
  Apply(backwards ? Duration() - position : position);
}

void TweenCore::Complete() {
  EnsureStarted();
  if (!IsAlive() || complete_) return;
  if (loops_ >= 0 || parent_) {
    GotoElapsed(FullDuration());
    return;
  }
  ApplyLoop(loop_, Duration());
  if (!IsAlive()) return;
  complete_ = true;
  if (on_complete_) runner_.Call(on_complete_, "a completion callback");
}

void TweenCore::RequestKill(bool complete) { runner_.Kill(*this, complete); }

}  // namespace engine
