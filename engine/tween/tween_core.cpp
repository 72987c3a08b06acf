/*
 * Maps a tween's elapsed time to a loop and a position in it, writes the value through Apply and
 * fires the callbacks. Advance goes through AdvanceFirst until the delay is used up; GotoElapsed
 * then does the work for updates, jumps and Complete. A setter or callback may kill the tween
 * midway, so alive() is checked again between steps.
 */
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

// The delay and the first move (which reads the start values).
void TweenCore::AdvanceFirst(double dt) {
  if (delay_done_ < delay_) {
    delay_done_ += dt;
    if (delay_done_ < delay_ - kEpsilon) return;
    // Time beyond the delay is not lost: with a delay of 0.5 and 0.4 already waited, a dt of 0.3
    // leaves 0.2 to move by.
    dt = delay_done_ > delay_ ? delay_done_ - delay_ : 0;
    delay_done_ = delay_;
  }
  EnsureStarted();
  if (!alive()) return;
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
  if (!alive()) return;
  elapsed_ = elapsed;
  const double d = duration_;
  const int loops = loops_ < 0 && parent_ ? 1 : loops_;
  bool done = d <= 0 || (loops >= 0 && elapsed >= d * loops - kEpsilon);
  int loop = 0;
  double position = d;
  if (done) {
    loop = loops > 0 ? loops - 1 : 0;
  } else if (loops == 1) {
    position = elapsed > 0 ? elapsed : 0;
  } else {
    // Usually still the loop of the last update: no division needed.
    loop = loop_;
    position = elapsed - loop * d;
    // With d = 1 and loop_ = 0, an elapsed time of 2.5 gives position 2.5, outside the loop, so k
    // becomes 2 and position 0.5.
    if (position < 0 || position >= d - kEpsilon) {
      double k = std::floor((elapsed + kEpsilon) / d);
      loop = static_cast<int>(k);
      position = elapsed - k * d;
      if (position < 0) position = 0;
    }
  }
  if (loop != loop_) {
    // Finish the loop that was playing so its end values and callbacks are not skipped.
    if (loop > loop_) {
      ApplyLoop(loop_, d);
      if (!alive()) return;
    }
    loop_ = loop;
    OnLoopStart();
  }
  ApplyLoop(loop, position);
  if (!alive()) return;
  if (has_on_update_) runner_.Call(callbacks_->on_update, "an update callback", *this);
  if (!alive()) return;
  if (done && !complete_) RunOnComplete();
}

void TweenCore::ApplyLoop(int loop, double position) {
  bool backwards = loop_type_ == LoopType::Yoyo && (loop % 2) == 1;
  Apply(backwards ? duration_ - position : position);
}

void TweenCore::Complete() {
  EnsureStarted();
  if (!alive() || complete_) return;
  if (loops_ >= 0 || parent_) {
    GotoElapsed(FullDuration());
    return;
  }
  // FullDuration() is infinite for an endless top-level tween, so it finishes at the end of its
  // current loop instead.
  ApplyLoop(loop_, duration_);
  if (!alive()) return;
  RunOnComplete();
}

void TweenCore::RunOnComplete() {
  // Set before the callback runs, so a Complete() called from inside it returns early.
  complete_ = true;
  if (callbacks_ && callbacks_->on_complete) runner_.Call(callbacks_->on_complete, "a completion callback", *this);
}

void TweenCore::RequestKill(bool complete) { runner_.Kill(*this, complete); }

}  // namespace engine
