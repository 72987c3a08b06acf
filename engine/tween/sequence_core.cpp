#include "engine/tween/sequence_core.hpp"

#include <algorithm>

#include "engine/tween/tween_runner.hpp"

namespace engine {

void SequenceCore::MarkKilled() {
  TweenCore::MarkKilled();
  for (auto& s : steps_)
    if (s.tween) s.tween->MarkKilled();
}

void SequenceCore::Place(Step step) {
  // Steps stay sorted by start time; steps at the same time keep the order they were added.
  auto at = std::upper_bound(steps_.begin(), steps_.end(), step.start,
                             [](double t, const Step& s) { return t < s.start; });
  steps_.insert(at, std::move(step));
}

void SequenceCore::Insert(double at, std::unique_ptr<TweenCore> tween) {
  if (at < 0) at = 0;
  // A tween's own delay moves its place in the sequence; its real-time flag is the sequence's.
  at += tween->delay();
  tween->SetDelay(0);
  tween->parent_ = this;
  last_start_ = at;
  SetDuration(std::max(Duration(), at + tween->FullDuration()));
  Step s;
  s.start = at;
  s.tween = std::move(tween);
  Place(std::move(s));
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  if (at < 0) at = 0;
  last_start_ = at;
  SetDuration(std::max(Duration(), at));
  Step s;
  s.start = at;
  s.callback = std::move(callback);
  Place(std::move(s));
}

void SequenceCore::AppendInterval(double seconds) {
  last_start_ = Duration();
  if (seconds > 0) SetDuration(Duration() + seconds);
}

void SequenceCore::OnLoopStart() {
  for (auto& s : steps_) {
    s.done = false;
    if (s.tween) s.tween->complete_ = false, s.tween->loop_ = 0;
  }
}

void SequenceCore::Apply(double position) {
  double p = position;
  const double d = Duration();
  if (ease() != Ease::Linear && d > 0)
    p = d * std::clamp(static_cast<double>(Evaluate(ease(), static_cast<float>(position / d))), 0.0, 1.0);
  // Index loop: a callback may add steps (they are placed but only run from the next update).
  const size_t count = steps_.size();
  for (size_t i = 0; i < count && i < steps_.size(); ++i) {
    Step& s = steps_[i];
    if (!s.tween) {
      if (s.done || p < s.start - kEpsilon) continue;
      s.done = true;
      if (s.callback) {
        auto callback = s.callback;  // the step may be moved if the callback adds steps
        runner().Call(callback, "a sequence callback", *this);
      }
      if (!alive()) return;
      continue;
    }
    TweenCore& t = *s.tween;
    double local;
    if (p < s.start - kEpsilon) {
      if (!t.started()) continue;
      local = 0;  // moved back before the step (eased or backwards time)
    } else {
      local = std::min(std::max(p - s.start, 0.0), t.FullDuration());
    }
    if (local == s.last && t.started()) continue;
    if (!t.TargetsAlive()) {
      runner().KillQuietly(root());
      return;
    }
    s.last = local;
    t.GotoElapsed(local);
    if (!alive()) return;
  }
}

}  // namespace engine
