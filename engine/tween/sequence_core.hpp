#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.hpp"

namespace engine {

// A timeline of tweens and callbacks. Steps are placed at fixed times when they are added
// (appended at the current end, joined at the start of the previous step, or inserted at
// a time); the sequence's length is the end of its last step. At each update every step
// is brought to the sequence's position in time order: a tween reads its start values
// when the sequence first reaches it, a callback runs once per loop on the update at
// which its time is reached. A sequence's own easing (Linear unless set) remaps its time.
class SequenceCore final : public TweenCore {
 public:
  explicit SequenceCore(TweenRunner& runner) : TweenCore(runner, Ease::Linear, 0) {}

  void MarkKilled() override;

  // The sequence takes the tween over; `at` is its start in the sequence's time.
  void Insert(double at, std::unique_ptr<TweenCore> tween);
  void InsertCallback(double at, std::function<void()> callback);
  void Append(std::unique_ptr<TweenCore> tween) { Insert(Duration(), std::move(tween)); }
  void Join(std::unique_ptr<TweenCore> tween) { Insert(last_start_, std::move(tween)); }
  void AppendCallback(std::function<void()> callback) { InsertCallback(Duration(), std::move(callback)); }
  void AppendInterval(double seconds);
  // Where a joined step would start.
  double lastStart() const { return last_start_; }
  size_t stepCount() const { return steps_.size(); }

 protected:
  void Apply(double position) override;
  void OnLoopStart() override;

 private:
  struct Step {
    double start = 0;
    std::unique_ptr<TweenCore> tween;  // null for a callback step
    std::function<void()> callback;
    bool done = false;                 // callback run in this loop
    double last = -1;                  // the tween's last position
  };
  void Place(Step step);
  std::vector<Step> steps_;
  double last_start_ = 0;
};

}  // namespace engine
