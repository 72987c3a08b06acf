#pragma once
#include <functional>

#include "engine/scene/object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

class SequenceCore;
class TweenRunner;

enum class LoopType {
  Restart,  // every loop plays from the start again
  Yoyo,     // every other loop plays backwards
};

// One running tween or sequence, owned by its TweenRunner (or by the sequence it was put in).
// Callers hold it through Tween / Sequence handles, which read as empty once it is killed.
//
// Timing: a tween waits its delay, then reads its start values (Startup) and moves by the
// frame's delta at every update; it completes on the first update at which the time moved
// reaches its full length (all loops), within a microsecond, so sums of frame deltas that
// are exact in decimal come out on the expected frame.
class TweenCore : public Object {
 public:
  static constexpr double kEpsilon = 1e-6;

  explicit TweenCore(TweenRunner& runner, Ease ease) : runner_(runner), ease_(ease) {}
  ~TweenCore() override = default;

  TweenRunner& runner() const { return runner_; }
  SequenceCore* parent() const { return parent_; }
  // The top-level tween this one belongs to (itself when not in a sequence).
  TweenCore& root();

  // Length of one loop in seconds, without the delay.
  virtual double Duration() const = 0;
  // Length of all loops (infinite loops count once inside a sequence).
  double FullDuration() const;
  // Whether every object this tween writes to is still alive. A tween with a dead target
  // is stopped without callbacks (safe mode).
  virtual bool TargetsAlive() const { return !has_target_ || static_cast<bool>(target_); }

  // Settings, read by the next update.
  Ease ease() const { return ease_; }
  void SetEase(Ease ease) { ease_ = ease; }
  double delay() const { return delay_; }
  void SetDelay(double seconds) { delay_ = seconds > 0 ? seconds : 0; }
  bool realTime() const { return real_time_; }
  void SetRealTime(bool real_time) { real_time_ = real_time; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loop_type_; }
  // -1 loops for ever; 0 counts as 1.
  void SetLoops(int loops, LoopType type) { loops_ = loops == 0 ? 1 : (loops < -1 ? -1 : loops), loop_type_ = type; }
  Object* target() const { return target_.get(); }
  bool hasTarget() const { return has_target_; }
  void SetTarget(Object* target) { target_ = target, has_target_ = target != nullptr; }
  void SetOnComplete(std::function<void()> fn) { on_complete_ = std::move(fn); }
  void SetOnUpdate(std::function<void()> fn) { on_update_ = std::move(fn); }
  bool paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  bool started() const { return started_; }
  bool complete() const { return complete_; }
  double elapsed() const { return elapsed_; }

  // Moves a top-level tween by `dt` seconds of its own time.
  void Advance(double dt);
  // Puts the tween at `elapsed` seconds past its start (delay excluded), running the
  // update and completion callbacks. Reads the start values first if it has not started.
  void GotoElapsed(double elapsed);
  // Jumps to the end (of the current loop when it loops for ever), running every callback
  // still due on the way and the completion callback.
  void Complete();
  // Asks the runner to stop this tween (see TweenRunner::Kill).
  void RequestKill(bool complete);
  // Marks this tween (and anything it holds) as gone: its handles read as empty at once.
  virtual void MarkKilled() { MarkDead(); }

 protected:
  // Reads the start values. Called once, when the tween first moves.
  virtual void Startup() {}
  // Writes the animated value for `position` seconds into one loop (0..Duration()),
  // already turned around for a backwards yoyo loop.
  virtual void Apply(double position) = 0;
  // A new loop of a Restart or Yoyo tween begins.
  virtual void OnLoopStart() {}

 private:
  friend class SequenceCore;
  void EnsureStarted();
  void ApplyLoop(int loop, double position);

  TweenRunner& runner_;
  SequenceCore* parent_ = nullptr;
  Ease ease_;
  double delay_ = 0, delay_done_ = 0;
  bool real_time_ = false;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  Ref<Object> target_;
  bool has_target_ = false;
  std::function<void()> on_complete_, on_update_;
  bool paused_ = false;
  bool started_ = false, complete_ = false;
  double elapsed_ = 0;
  int loop_ = 0;
};

}  // namespace engine
