#pragma once
#include "engine/tween/basic_tween.hpp"

namespace engine {

// The handle of any tween, sequences included (a sequence converts to it, so it can be
// appended to another sequence).
class Tween final : public BasicTween<Tween> {
 public:
  using BasicTween::BasicTween;
  template <class S>
  Tween(const BasicTween<S>& other) : BasicTween(other.core()) {}
};

}  // namespace engine
