#pragma once
#include <algorithm>
#include <utility>
#include <vector>

#include "common/random_master.hpp"

namespace Orvik::Common {

// Draws the elements of a list in random order without repeats: each cycle hands out every
// element once, then a new cycle starts (its first draw may repeat the last one).
template <class T>
class RandomNoRepeat {
 public:
  // `source` holds at least one element.
  explicit RandomNoRepeat(std::vector<T> source) : full_(std::move(source)), ListTemp(full_) {}

  T Random() {
    if (ListTemp.empty()) ListTemp = full_;
    T picked = RandomMaster::RandomInList(ListTemp);
    if (auto it = std::find(ListTemp.begin(), ListTemp.end(), picked); it != ListTemp.end()) ListTemp.erase(it);
    return picked;
  }

  const std::vector<T>& fullList() const { return full_; }

 private:
  std::vector<T> full_;

 public:
  // What is left of the current cycle.
  std::vector<T> ListTemp;
};

}  // namespace Orvik::Common
