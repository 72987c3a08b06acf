/*
 * Keeps the top-level tweens in one list and steps them by game or real time. A kill only marks a
 * tween dead; Compact frees it once no pass over the list is running. Update, Kill, KillAll and
 * KillTarget each hold a Busy, and the last one released sweeps the list if anything changed.
 * Exceptions from callbacks are logged in Call and the tween goes on, while those from setters end
 * it in Step or Kill.
 */
#include "engine/tween/tween_runner.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/log/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/interval_tween.hpp"
#include "engine/tween/sequence_core.hpp"

namespace engine {

// Keeps the tween list stable while callbacks run: dead tweens are swept once nothing
// is iterating it any more.
struct TweenRunner::Busy {
  explicit Busy(TweenRunner& r) : runner(r) { ++runner.busy_; }
  ~Busy() {
    // Passes nest: a callback in Update that calls KillAll raises busy_ to 2, and the Kill inside
    // it to 3. Sweeping before the count is back at 0 would free tweens the outer passes still
    // use.
    if (--runner.busy_ == 0 && runner.dirty_) runner.Compact();
  }
  TweenRunner& runner;
};

TweenRunner::TweenRunner(Time& time, Log& log) : time_(time), log_(log) {}

TweenRunner::~TweenRunner() {
  for (auto& t : tweens_)
    if (t) t->MarkKilled();
}

void TweenRunner::SetCapacity(int tweens, int sequences) {
  // Sequences sit in the same list as tweens, so the two counts are added; a negative one counts
  // as 0.
  tweens_.reserve(static_cast<size_t>(std::max(0, tweens)) + static_cast<size_t>(std::max(0, sequences)));
}

Tween TweenRunner::Add(std::unique_ptr<TweenCore> tween, Object* target) {
  if (!tween) return Tween();
  if (target) tween->SetTarget(target);
  TweenCore* raw = tween.get();
  tweens_.push_back(std::move(tween));
  return Tween(raw);
}

Tween TweenRunner::Float(float from, float to, double duration, std::function<void(float)> onValue) {
  return To<float>([from] { return from; },
                   [fn = std::move(onValue)](float v) {
                     if (fn) fn(v);
                   },
                   to, duration);
}

Tween TweenRunner::DelayedCall(double delay, std::function<void()> callback, bool realTime) {
  Tween t = Add(std::make_unique<IntervalTween>(*this, delay));
  t.SetUpdate(realTime).OnComplete(std::move(callback));
  return t;
}

Sequence TweenRunner::CreateSequence() {
  auto s = std::make_unique<SequenceCore>(*this);
  SequenceCore* raw = s.get();
  tweens_.push_back(std::move(s));
  return Sequence(raw);
}

std::unique_ptr<TweenCore> TweenRunner::TakeForSequence(TweenCore& tween) {
  if (!tween.alive() || tween.parent() || tween.started()) return nullptr;
  // Usually the tween was made just before: look from the back.
  for (size_t i = tweens_.size(); i-- > 0;) {
    if (tweens_[i].get() == &tween) {
      // The slot stays behind as null until the next sweep, so the indices of a running Update do
      // not shift.
      dirty_ = true;
      return std::move(tweens_[i]);
    }
  }
  return nullptr;
}

std::string TweenRunner::Describe(const TweenCore& tween) {
  // A step without a component or scene object as its target is named after the nearest sequence
  // above it that has one.
  for (const TweenCore* t = &tween; t; t = t->parent()) {
    if (auto* c = dynamic_cast<const Component*>(t->target())) return "Tween of " + c->DebugName();
    if (auto* o = dynamic_cast<const SceneObject*>(t->target())) return "Tween of " + o->Path();
  }
  return "Tween";
}

void TweenRunner::Call(const std::function<void()>& fn, const char* what, const TweenCore& tween) {
  try {
    fn();
  } catch (const std::exception& e) {
    log_.Error(Describe(tween) + ": " + what + " threw: " + e.what());
  } catch (...) {
    log_.Error(Describe(tween) + ": " + what + " threw an unknown exception");
  }
}

void TweenRunner::ReportSetterFailure(const TweenCore& tween) {
  try {
    // Rethrows the exception being handled to learn its type, so this must be called from inside a
    // catch block.
    throw;
  } catch (const std::exception& e) {
    log_.Error(Describe(tween) + " stopped: its value could not be set: " + e.what());
  } catch (...) {
    log_.Error(Describe(tween) + " stopped: its value could not be set");
  }
}

void TweenRunner::Update() {
  Busy busy(*this);
  const size_t count = tweens_.size();  // tweens made during this update wait for the next
  const double dt = time_.deltaTime(), real_dt = time_.unscaledDeltaTime();
  constexpr size_t kAhead = 4;  // tweens live apart on the heap: fetch a few ahead
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(tweens_[i + kAhead].get());
    // Looked up by index each time: a callback may add tweens and make the vector reallocate,
    // though the tweens themselves stay where they are.
    TweenCore* t = tweens_[i].get();
    if (!t || t->paused() || !t->alive()) continue;
    Step(*t, t->realTime() ? real_dt : dt);
  }
}

void TweenRunner::Step(TweenCore& tween, double dt) {
  if (!tween.TargetsAlive()) {
    KillQuietly(tween);
    return;
  }
  try {
    tween.Tick(dt);
  } catch (...) {
    ReportSetterFailure(tween);
    KillQuietly(tween);
    return;
  }
  if (tween.complete()) KillQuietly(tween);
}

void TweenRunner::Kill(TweenCore& tween, bool complete) {
  if (!tween.alive()) return;
  if (tween.parent()) {
    log_.Warning("Tween: a tween inside a sequence is killed through its sequence");
    return;
  }
  // Keeps the tween in memory through its own callbacks: one of them may kill it again, and
  // without this count that inner kill could free it while Complete() is still running.
  Busy busy(*this);
  if (complete && tween.TargetsAlive()) {
    try {
      tween.Complete();
    } catch (...) {
      ReportSetterFailure(tween);
    }
  }
  KillQuietly(tween);
}

void TweenRunner::KillQuietly(TweenCore& tween) {
  // A step cannot stop alone: its whole sequence stops with it. Outside any pass, Compact frees
  // the tween before this returns, so the caller must not touch it afterwards.
  TweenCore& root = tween.root();
  if (!root.alive()) return;
  root.MarkKilled();
  dirty_ = true;
  if (busy_ == 0) Compact();
}

void TweenRunner::KillAll(bool complete) {
  Busy busy(*this);
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i)
    if (TweenCore* t = tweens_[i].get(); t && t->alive()) Kill(*t, complete);
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
  if (!target) return 0;
  Busy busy(*this);
  int killed = 0;
  const size_t count = tweens_.size();
  constexpr size_t kAhead = 4;  // tweens live apart on the heap: fetch a few ahead
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(tweens_[i + kAhead].get());
    TweenCore* t = tweens_[i].get();
    // Only the tween's own target is compared, so a sequence is not found through the targets of
    // its steps.
    if (t && t->alive() && t->target() == target) {
      Kill(*t, complete);
      ++killed;
    }
  }
  return killed;
}

bool TweenRunner::IsTweening(const Object* target) const {
  if (!target) return false;
  for (auto& t : tweens_)
    if (t && t->alive() && t->target() == target) return true;
  return false;
}

int TweenRunner::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_)
    if (t && t->alive()) ++n;
  return n;
}

void TweenRunner::Compact() {
  dirty_ = false;
  // Survivors keep their order, so tweens go on updating in the order they were added.
  std::erase_if(tweens_, [](const std::unique_ptr<TweenCore>& t) { return !t || !t->alive(); });
}

}  // namespace engine
