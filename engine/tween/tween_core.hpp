#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/object.hpp"
#include "engine/scene/ref.hpp"
#include "engine/tween/ease.hpp"
#include "engine/scene/block_pool.hpp"

namespace engine {

class SequenceCore;
class TweenRunner;

enum class LoopType : std::uint8_t {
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

  TweenCore(TweenRunner& runner, Ease ease, double duration) : runner_(runner) {
    SetEase(ease);
    SetDuration(duration);
  }
  ~TweenCore() override = default;

  static void* operator new(std::size_t size) { return BlockPool::Of<TweenCore>().Allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { BlockPool::Of<TweenCore>().Free(block, size); }

  TweenRunner& runner() const { return runner_; }
  SequenceCore* parent() const { return parent_; }
  // The top-level tween this one belongs to (itself when not in a sequence).
  TweenCore& root();

  // Length of one loop in seconds, without the delay.
  double Duration() const { return duration_; }
  // Length of all loops (infinite loops count once inside a sequence).
  double FullDuration() const;
  // Whether the target, when one was set, is still alive. A tween with a dead target is
  // stopped without callbacks (safe mode).
  bool TargetsAlive() const { return !has_target_ || static_cast<bool>(target_); }
  // Same as IsAlive, without leaving the tween's own memory (the update loop reads it often).
  bool alive() const { return !dead_; }

  // Settings, read by the next update.
  Ease ease() const { return ease_; }
  void SetEase(Ease ease) { ease_ = ease, curve_ = CurveOf(ease); }
  // The eased fraction of one loop at `position` seconds (1 for a zero-length tween).
  float Eased(double position) const {
    return duration_ > 0 ? curve_(static_cast<float>(position * inverse_duration_)) : 1.0f;
  }
  double delay() const { return delay_; }
  // Only before the tween starts moving.
  void SetDelay(double seconds) {
    if (!started_) delay_ = seconds > 0 ? seconds : 0;
  }
  bool realTime() const { return real_time_; }
  void SetRealTime(bool real_time) { real_time_ = real_time; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loop_type_; }
  // -1 loops for ever; 0 counts as 1.
  void SetLoops(int loops, LoopType type) { loops_ = loops == 0 ? 1 : (loops < -1 ? -1 : loops), loop_type_ = type; }
  Object* target() const { return target_.get(); }
  bool hasTarget() const { return has_target_; }
  void SetTarget(Object* target) { target_ = target, has_target_ = target != nullptr; }
  void SetOnComplete(std::function<void()> fn) { callbacks().on_complete = std::move(fn); }
  void SetOnUpdate(std::function<void()> fn) {
    callbacks().on_update = std::move(fn);
    has_on_update_ = static_cast<bool>(callbacks_->on_update);
  }
  bool paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  bool started() const { return started_; }
  bool complete() const { return complete_; }
  double elapsed() const { return elapsed_; }

  // One update of a top-level tween: Advance, unless the kind has a faster path for the
  // common case (past its delay, still inside its current loop, no update callback).
  virtual void Tick(double dt) { Advance(dt); }
  // Moves a top-level tween by `dt` seconds of its own time.
  void Advance(double dt) {
    if (!started_ || delay_done_ < delay_) {
      AdvanceFirst(dt);
      return;
    }
    elapsed_ += dt;
    GotoElapsed(elapsed_);
  }
  // Puts the tween at `elapsed` seconds past its start (delay excluded), running the
  // update and completion callbacks. Reads the start values first if it has not started.
  void GotoElapsed(double elapsed);
  // Jumps to the end (of the current loop when it loops for ever), running every callback
  // still due on the way and the completion callback.
  void Complete();
  // Asks the runner to stop this tween (see TweenRunner::Kill).
  void RequestKill(bool complete);
  // Marks this tween (and anything it holds) as gone: its handles read as empty at once.
  virtual void MarkKilled() {
    dead_ = true;
    MarkDead();
  }

 protected:
  // Reads the start values. Called once, when the tween first moves.
  virtual void Startup() {}
  // Writes the animated value for `position` seconds into one loop (0..Duration()),
  // already turned around for a backwards yoyo loop.
  virtual void Apply(double position) = 0;
  // A new loop of a Restart or Yoyo tween begins.
  virtual void OnLoopStart() {}
  // The common case of an update, worked out inline: when the tween stays inside its
  // current loop it moves by `dt`, sets `position` (turned round for a backwards yoyo loop)
  // and returns true; otherwise it changes nothing and returns false.
  bool MoveWithinLoop(double dt, double& position) {
    if (!started_ || delay_done_ < delay_ || has_on_update_) return false;
    const double e = elapsed_ + dt;
    const double p = e - loop_ * duration_;
    if (!(p >= 0 && p < duration_ - kEpsilon)) return false;
    if (loops_ > 1 && e >= duration_ * loops_ - kEpsilon) return false;
    elapsed_ = e;
    position = loop_type_ == LoopType::Yoyo && (loop_ & 1) ? duration_ - p : p;
    return true;
  }
  void SetDuration(double seconds) {
    duration_ = seconds > 0 ? seconds : 0;
    inverse_duration_ = duration_ > 0 ? 1.0 / duration_ : 0;
  }

 private:
  friend class SequenceCore;
  struct Callbacks {
    std::function<void()> on_complete, on_update;
  };
  Callbacks& callbacks() {
    if (!callbacks_) callbacks_ = std::make_unique<Callbacks>();
    return *callbacks_;
  }
  void RunOnComplete();
  void AdvanceFirst(double dt);
  void EnsureStarted();
  void ApplyLoop(int loop, double position);

  // What every update reads comes first, to share the first cache lines.
  bool dead_ = false, paused_ = false, real_time_ = false, has_target_ = false;
  bool started_ = false, complete_ = false, has_on_update_ = false;
  Ease ease_ = Ease::Linear;
  LoopType loop_type_ = LoopType::Restart;
  int loops_ = 1, loop_ = 0;
  EaseCurve curve_ = nullptr;
  double duration_ = 0, inverse_duration_ = 0;
  double elapsed_ = 0;
  double delay_ = 0, delay_done_ = 0;
  SequenceCore* parent_ = nullptr;
  TweenRunner& runner_;
  Ref<Object> target_;
  std::unique_ptr<Callbacks> callbacks_;  // most tweens have none: kept out of the hot lines
};

}  // namespace engine
