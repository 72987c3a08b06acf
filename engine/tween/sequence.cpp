/*
 * Guards the building of a sequence: a step is passed on to the SequenceCore only while that core
 * is alive and has not started. Tweens go through Place, which also moves their ownership out of
 * the runner; intervals and callbacks need only open().
 */
#include "engine/tween/sequence.hpp"

#include <utility>

#include "engine/log/log.hpp"
#include "engine/tween/sequence_core.hpp"
#include "engine/tween/tween_runner.hpp"

namespace engine {

Sequence::Sequence(SequenceCore* core) : BasicTween(core) {}

SequenceCore* Sequence::open() const {
  auto* s = static_cast<SequenceCore*>(core());
  if (!s) return nullptr;
  if (s->started()) {
    s->runner().log().Warning("Tween: steps cannot be added to a sequence that is already playing");
    return nullptr;
  }
  return s;
}

template <class F>
Sequence& Sequence::Place(const Tween& tween, F&& place) {
  SequenceCore* s = open();
  TweenCore* t = tween.core();
  if (!s || !t) return *this;
  // The root() test covers nesting: adding an outer sequence to one inside it would make each own
  // the other.
  if (t == s || t == &s->root()) {
    s->runner().log().Warning("Tween: a sequence cannot contain itself");
    return *this;
  }
  // Ownership leaves the runner here; null means it refused, and the sequence stays as it was.
  auto owned = s->runner().TakeForSequence(*t);
  if (!owned) {
    s->runner().log().Warning("Tween: only a tween that is not playing yet can be put in a sequence");
    return *this;
  }
  place(*s, std::move(owned));
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
  return Place(tween, [](SequenceCore& s, std::unique_ptr<TweenCore> t) { s.Append(std::move(t)); });
}

Sequence& Sequence::Join(const Tween& tween) {
  return Place(tween, [](SequenceCore& s, std::unique_ptr<TweenCore> t) { s.Join(std::move(t)); });
}

// A negative time counts as 0, and the tween's own delay is added: inserted at 2 with a delay of
// 0.5, it starts at 2.5.
Sequence& Sequence::Insert(double seconds, const Tween& tween) {
  return Place(tween, [seconds](SequenceCore& s, std::unique_ptr<TweenCore> t) { s.Insert(seconds, std::move(t)); });
}

Sequence& Sequence::AppendInterval(double seconds) {
  if (SequenceCore* s = open()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (SequenceCore* s = open()) s->AppendCallback(std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(double seconds, std::function<void()> callback) {
  if (SequenceCore* s = open()) s->InsertCallback(seconds, std::move(callback));
  return *this;
}

}  // namespace engine
