#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;

// A small open-addressing map from scene objects to values: the UI walks look up every node
// they visit, so a lookup must cost a few nanoseconds (a dynamic_cast costs tens).
template <class V>
class ObjectMap {
 public:
  const V* Find(const SceneObject* key) const {
    if (size_ == 0) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.key == key) return &s.value;
      if (!s.key) return nullptr;
    }
  }
  V& Edit(const SceneObject* key) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.key == key) return s.value;
      if (!s.key) {
        s.key = key;
        s.value = V{};
        ++size_;
        return s.value;
      }
    }
  }
  void Erase(const SceneObject* key) {
    if (size_ == 0) return;
    size_t i = Home(key);
    while (slots_[i].key != key) {
      if (!slots_[i].key) return;
      i = (i + 1) & mask_;
    }
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    for (size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      if (!slots_[j].key) break;
      size_t home = Home(slots_[j].key);
      bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
      if (movable) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{};
    --size_;
  }
  size_t size() const { return size_; }

 private:
  struct Slot {
    const SceneObject* key = nullptr;
    V value{};
  };
  size_t Home(const SceneObject* key) const {
    auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & mask_;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    size_ = 0;
    for (auto& s : old)
      if (s.key) Edit(s.key) = s.value;
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

}  // namespace engine
