#pragma once
#include <map>

// A two-level dictionary: T1 to a dictionary from T2 to T3.
template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
 public:
  // operator[](key1) gives key1's inner dictionary, adding an empty one when absent.

  // Whether key1 has an inner dictionary holding key2; adds nothing.
  bool ContainsKey(const T1& key1, const T2& key2) const {
    auto outer = this->find(key1);
    return outer != this->end() && outer->second.count(key2) > 0;
  }
};
