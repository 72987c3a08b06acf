#pragma once

namespace engine {

// The frame's view of time. Game time is real time scaled by the time scale and clamped
// per frame to maximumDeltaTime; real (unscaled) time is neither.
class Time {
 public:
  double time() const { return time_; }
  double deltaTime() const { return delta_; }
  double unscaledTime() const { return unscaled_time_; }
  double unscaledDeltaTime() const { return unscaled_delta_; }
  double fixedDeltaTime() const { return fixed_delta_; }
  double fixedTime() const { return fixed_time_; }
  double timeScale() const { return time_scale_; }
  double maximumDeltaTime() const { return max_delta_; }
  long long frameCount() const { return frame_count_; }
  // Frames per second the loop aims at; 0 or less means as fast as vsync allows (60).
  int targetFrameRate() const { return target_frame_rate_; }

  void SetTimeScale(double s) { time_scale_ = s < 0 ? 0 : s; }
  void SetFixedDeltaTime(double d) { fixed_delta_ = d > 0 ? d : fixed_delta_; }
  void SetMaximumDeltaTime(double d) { max_delta_ = d > 0 ? d : max_delta_; }
  void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }

  // Called by the frame loop once per frame with the real seconds since the last frame.
  void Advance(double real_delta) {
    if (real_delta < 0) real_delta = 0;
    ++frame_count_;
    unscaled_delta_ = real_delta;
    unscaled_time_ += real_delta;
    double d = real_delta * time_scale_;
    if (d > max_delta_) d = max_delta_;
    delta_ = d;
    time_ += d;
  }
  // Whether another fixed step is due; advances the fixed clock when it is.
  bool NextFixedStep() {
    if (fixed_time_ + fixed_delta_ > time_ + 1e-9) return false;
    fixed_time_ += fixed_delta_;
    return true;
  }

 private:
  double time_ = 0, delta_ = 0, unscaled_time_ = 0, unscaled_delta_ = 0;
  double fixed_delta_ = 0.02, fixed_time_ = 0;
  double time_scale_ = 1, max_delta_ = 1.0 / 3.0;
  long long frame_count_ = 0;
  int target_frame_rate_ = -1;
};

}  // namespace engine
