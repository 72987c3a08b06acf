#pragma once
#include <chrono>

namespace engine {

// Where the frame loop reads the passing of real time from.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary origin, never decreasing.
  virtual double Now() = 0;
};

class SteadyClock final : public Clock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  }

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// Moves only when told: tests and scripted runs step it frame by frame.
class ManualClock final : public Clock {
 public:
  double Now() override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

}  // namespace engine
