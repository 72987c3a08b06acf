#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/tween/ease.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {

class Log;
class Object;
class Time;

// Owns and advances every tween of the app. The App calls Update once per frame, after the
// frame routines. A tween made at any point starts moving at the next Update (one made
// inside an Update, from a callback, waits for the following one) and moves by the frame's
// game-time delta, or its real-time delta when it runs in real time; a time scale of 0
// freezes game-time tweens only.
//
// Safe mode: a tween whose target (or, in a sequence, any step's target) is destroyed
// stops quietly, without callbacks. A callback that throws is logged and the frame goes
// on; a setter that throws stops its tween with an error line. Callbacks may start and
// kill tweens, their own included.
class TweenRunner {
 public:
  TweenRunner(Time& time, Log& log);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  void Update();

  // --- making tweens -------------------------------------------------------------------
  // A tween of the value behind getter/setter towards `to`; the start value is read
  // through the getter when the tween starts moving. Easing: defaultEase().
  template <class T>
  Tween To(std::function<T()> getter, std::function<void(T)> setter, T to, double duration,
           Object* target = nullptr) {
    return Add(std::make_unique<ValueTween<T>>(*this, default_ease_, std::move(getter), std::move(setter), to,
                                               duration),
               target);
  }
  // A plain number from `from` to `to`, each new value passed to `onValue` (may be empty).
  Tween Float(float from, float to, double duration, std::function<void(float)> onValue);
  // Calls `callback` once `delay` seconds have passed (real seconds when realTime).
  Tween DelayedCall(double delay, std::function<void()> callback, bool realTime = false);
  // An empty sequence, playing from the next update.
  Sequence CreateSequence();
  // Takes over a tween made elsewhere (the shortcuts' tween kinds) and plays it.
  Tween Add(std::unique_ptr<TweenCore> tween, Object* target = nullptr);

  // --- controlling tweens -------------------------------------------------------------
  // Stops a top-level tween; with `complete` it first jumps to its end, running the callbacks
  // still due and its completion. A tween inside a sequence is controlled by its sequence.
  void Kill(TweenCore& tween, bool complete);
  // Stops a tween without any callback (safe mode, dead targets).
  void KillQuietly(TweenCore& tween);
  // Every running tween; tweens started by the completions of a completing kill live on.
  void KillAll(bool complete);
  // Top-level tweens whose target is `target`; returns how many were killed.
  int KillTarget(const Object* target, bool complete = false);
  bool IsTweening(const Object* target) const;
  // Running top-level tweens and sequences.
  int ActiveCount() const;

  // --- settings and helpers -----------------------------------------------------------
  Ease defaultEase() const { return default_ease_; }
  void SetDefaultEase(Ease ease) { default_ease_ = ease; }
  // The random source of shakes; seed it for a repeatable run.
  std::minstd_rand& random() { return random_; }
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }
  // Makes room now for that many tweens and sequences running at once, so a burst of new
  // ones does not grow the list mid-game. (Safe mode is always on, and finished tweens are
  // never recycled: handles of a finished tween read as empty.)
  void SetCapacity(int tweens, int sequences);
  Time& time() const { return time_; }
  Log& log() const { return log_; }
  // Runs a callback of `tween`; an exception is logged as an error naming `what` and the
  // tween's target (the component or object it animates), when it has one.
  void Call(const std::function<void()>& fn, const char* what, const TweenCore& tween);
  // Moves a tween into a sequence: null when it is not a free, not yet started tween.
  std::unique_ptr<TweenCore> TakeForSequence(TweenCore& tween);

 private:
  void Step(TweenCore& tween, double dt);
  // "Tween" or "Tween of <target>", for error lines: the nearest target up the sequences.
  static std::string Describe(const TweenCore& tween);
  // Logs the exception being handled: `tween` stopped because its value could not be set.
  void ReportSetterFailure(const TweenCore& tween);
  void Compact();
  struct Busy;

  Time& time_;
  Log& log_;
  Ease default_ease_ = Ease::OutQuad;
  std::minstd_rand random_{20240601u};
  std::vector<std::unique_ptr<TweenCore>> tweens_;  // top level; null once moved into a sequence
  int busy_ = 0;                                     // inside Update or a kill: no compaction
  bool dirty_ = false;
};

}  // namespace engine
