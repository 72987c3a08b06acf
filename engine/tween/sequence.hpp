#pragma once
#include <functional>

#include "engine/tween/basic_tween.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class SequenceCore;

// The handle of a sequence. Steps are added before it starts playing (at the next
// update); a tween put in a sequence is played by it and is no longer killed on its own.
// A tween that is already playing, or in another sequence, is refused with a warning.
class Sequence final : public BasicTween<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(SequenceCore* core);

  // At the current end of the sequence.
  Sequence& Append(const Tween& tween);
  // Together with the step added last (at its start time).
  Sequence& Join(const Tween& tween);
  // At `seconds` from the start of the sequence.
  Sequence& Insert(double seconds, const Tween& tween);
  // A pause at the end.
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(double seconds, std::function<void()> callback);

 private:
  SequenceCore* open() const;
  template <class F>
  Sequence& Place(const Tween& tween, F&& place);
};

}  // namespace engine
