#pragma once

namespace engine {

// Position of a playing clip derived from a clock: it runs at a rate while running and holds
// still while stopped, so pausing, resuming and changing the rate never make it jump.
class PlaybackClock {
 public:
  // From position 0 at `now`, running.
  void Start(double now) {
    base_position_ = 0;
    base_time_ = now;
    running_ = true;
  }
  void Hold(double now) {
    base_position_ = Position(now);
    base_time_ = now;
    running_ = false;
  }
  void Run(double now) {
    if (running_) return;
    base_time_ = now;
    running_ = true;
  }
  void SetRate(double now, double rate) {
    base_position_ = Position(now);
    base_time_ = now;
    rate_ = rate < 0 ? 0 : rate;
  }
  void Reset() {
    base_position_ = 0;
    running_ = false;
  }
  double Position(double now) const {
    return running_ ? base_position_ + (now - base_time_) * rate_ : base_position_;
  }
  bool running() const { return running_; }

 private:
  double base_position_ = 0, base_time_ = 0, rate_ = 1;
  bool running_ = false;
};

}  // namespace engine
