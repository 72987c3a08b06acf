#include "engine/tween/tween_pool.hpp"

#include <new>

namespace engine {

// Under AddressSanitizer every tween gets its own heap block, so a use after free is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Never destroyed: a runner living in static storage may free its tweens after the pool
// would otherwise be gone.
TweenPool& TweenPool::Instance() {
  static TweenPool* pool = new TweenPool;
  return *pool;
}

void* TweenPool::Allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kMaxBlock) return ::operator new(size);
  TweenPool& pool = Instance();
  std::size_t index = (size + kGranule - 1) / kGranule;
  std::size_t block = index * kGranule;
  SizeClass& c = pool.classes_[index];
  if (c.free) {
    FreeBlock* b = c.free;
    c.free = b->next;
    return b;
  }
  if (c.cursor + block > c.end || !c.cursor) {
    pool.chunks_.push_back(std::make_unique<char[]>(kChunk));
    c.cursor = pool.chunks_.back().get();
    c.end = c.cursor + kChunk;
  }
  void* b = c.cursor;
  c.cursor += block;
  return b;
}

void TweenPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kMaxBlock) {
    ::operator delete(block);
    return;
  }
  SizeClass& c = Instance().classes_[(size + kGranule - 1) / kGranule];
  auto* b = static_cast<FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
}

}  // namespace engine
