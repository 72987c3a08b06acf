#pragma once
#include <utility>

// Sequence helpers.
class Extensions {
 public:
  // Calls `action` on each element in order. The range's iterators are released on the
  // way out, also when `action` throws; the exception goes on to the caller.
  template <class Range, class Action>
  static void ForEach(Range&& ie, Action&& action) {
    for (auto&& element : ie) action(element);
  }
};
