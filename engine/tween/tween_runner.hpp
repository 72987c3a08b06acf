#pragma once

namespace engine {

class Log;
class Time;

// Placeholder until the tween library lands: owns and advances every tween.
class TweenRunner {
 public:
  TweenRunner(Time& time, Log& log) : time_(time), log_(log) {}
  void Update() {}
  void KillAll(bool /*complete*/) {}

 private:
  [[maybe_unused]] Time& time_;
  [[maybe_unused]] Log& log_;
};

}  // namespace engine
