#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Memory for many small objects: fixed-size blocks carved from large chunks and recycled
// through a free list per size class. Objects made one after another then sit side by side,
// which is what keeps walking thousands of components or tweens fast (those passes are bound
// by cache misses, not by the calls). One pool per kind of object, so each kind stays
// together. Main thread only. Under AddressSanitizer every block is its own heap allocation,
// so a use after free is caught.
class BlockPool {
 public:
  // The pool for objects of kind `Kind`. Never destroyed: an object living in static storage
  // may be freed after the pool would otherwise be gone.
  template <class Kind>
  static BlockPool& Of() {
    static BlockPool* pool = new BlockPool;
    return *pool;
  }

  void* Allocate(std::size_t size);
  void Free(void* block, std::size_t size) noexcept;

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
  SizeClass classes_[kMaxBlock / kGranule + 1];
  std::vector<std::unique_ptr<char[]>> chunks_;
};

}  // namespace engine
