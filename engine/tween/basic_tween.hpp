#pragma once
#include <functional>
#include <utility>

#include "engine/scene/ref.hpp"
#include "engine/tween/tween_core.hpp"

namespace engine {

// What every tween handle can do. A handle is a weak reference: once its tween has
// completed or been killed it reads as inactive and every call on it does nothing.
// The setters return the handle so they chain: tween.SetEase(Ease::OutBack).SetDelay(1).
template <class Self>
class BasicTween {
 public:
  BasicTween() = default;
  explicit BasicTween(TweenCore* core) : core_(core) {}

  Self& SetEase(Ease ease) { return Do([&](TweenCore& c) { c.SetEase(ease); }); }
  Self& SetDelay(double seconds) { return Do([&](TweenCore& c) { c.SetDelay(seconds); }); }
  // true: moves by real time, whatever the time scale.
  Self& SetUpdate(bool realTime) { return Do([&](TweenCore& c) { c.SetRealTime(realTime); }); }
  // -1 loops for ever (once, inside a sequence).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Do([&](TweenCore& c) { c.SetLoops(loops, type); });
  }
  // Kill-by-target finds the tween through its target, and the tween stops quietly once
  // the target is destroyed.
  Self& SetTarget(Object* target) { return Do([&](TweenCore& c) { c.SetTarget(target); }); }
  // Replaces the completion callback: runs once, when the last loop ends.
  Self& OnComplete(std::function<void()> fn) { return Do([&](TweenCore& c) { c.SetOnComplete(std::move(fn)); }); }
  // Replaces the update callback: runs after every update that moved the tween.
  Self& OnUpdate(std::function<void()> fn) { return Do([&](TweenCore& c) { c.SetOnUpdate(std::move(fn)); }); }
  Self& Pause() { return Do([](TweenCore& c) { c.SetPaused(true); }); }
  Self& Play() { return Do([](TweenCore& c) { c.SetPaused(false); }); }

  // Stops the tween; with `complete` it first jumps to its end (see TweenRunner::Kill).
  void Kill(bool complete = false) const {
    if (TweenCore* c = core_.get()) c->RequestKill(complete);
  }
  bool IsActive() const { return core_.get() != nullptr; }
  bool IsPlaying() const { return IsActive() && !core_->root().paused(); }
  double Duration() const { return IsActive() ? core_->FullDuration() : 0; }
  double Elapsed() const { return IsActive() ? core_->elapsed() : 0; }
  TweenCore* core() const { return core_.get(); }

 private:
  template <class F>
  Self& Do(F&& f) {
    if (TweenCore* c = core_.get()) f(*c);
    return static_cast<Self&>(*this);
  }
  Ref<TweenCore> core_;
};

}  // namespace engine
