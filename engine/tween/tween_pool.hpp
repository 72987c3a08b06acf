#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Memory for tween objects: fixed-size blocks carved from large chunks, recycled through a
// free list per size. Tweens made one after another then sit side by side, which is what
// keeps updating thousands of them fast. Main thread only, like the tweens themselves.
class TweenPool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;

 private:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kMaxBlock = 512;  // bigger objects use the ordinary heap
  static constexpr std::size_t kChunk = 64 * 1024;
  struct FreeBlock {
    FreeBlock* next;
  };
  struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
  };
  static TweenPool& Instance();
  SizeClass classes_[kMaxBlock / kGranule + 1];
  std::vector<std::unique_ptr<char[]>> chunks_;
};

}  // namespace engine
