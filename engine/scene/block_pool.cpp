/*
 * Serves small requests from a free list per size class, then by moving a cursor through that
 * class's newest chunk; zero-sized and large requests go to the ordinary heap. Free repeats the
 * size test and rounding, so it must be given the size that was allocated.
 */
#include "engine/scene/block_pool.hpp"

#include <new>

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* BlockPool::Allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kMaxBlock) return ::operator new(size);
  // Rounds up to whole granules: 40 bytes gives index 3, a 48-byte block.
  std::size_t index = (size + kGranule - 1) / kGranule;
  std::size_t block = index * kGranule;
  SizeClass& c = classes_[index];
  if (c.free) {
    FreeBlock* b = c.free;
    c.free = b->next;
    return b;
  }
  // A tail too short for another block stays unused: 48-byte blocks leave 16 of 65536 bytes.
  if (!c.cursor || c.cursor + block > c.end) {
    chunks_.push_back(std::make_unique<char[]>(kChunk));
    c.cursor = chunks_.back().get();
    c.end = c.cursor + kChunk;
  }
  void* b = c.cursor;
  c.cursor += block;
  return b;
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kMaxBlock) {
    ::operator delete(block);
    return;
  }
  SizeClass& c = classes_[(size + kGranule - 1) / kGranule];
  auto* b = static_cast<FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
}

}  // namespace engine
