/*
 * Hands out component memory by size class: a released block is reused first, otherwise the next
 * piece is cut from the class's current chunk. Sizes beyond the classes use the global heap.
 * Release recomputes the class from the size, so both calls must get the same one.
 */
#include "engine/scene/component_pool.hpp"

#include <new>
#include <vector>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32;  // up to 512 bytes
constexpr std::size_t kChunkBytes = 64 * 1024;

// Written over the start of a released block, so the free list needs no memory of its own.
struct FreeNode {
  FreeNode* next;
};

struct Pools {
  FreeNode* free[kClasses] = {};
  char* cursor[kClasses] = {};
  std::size_t left[kClasses] = {};
  std::vector<char*> chunks;
  ~Pools() {
    for (char* c : chunks) ::operator delete(c);
  }
};

Pools& pools() {
  static Pools p;
  return p;
}

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
  std::size_t cls = (size + kGranule - 1) / kGranule;
  if (!kPooled || cls >= kClasses) return ::operator new(size);
  Pools& p = pools();
  if (FreeNode* n = p.free[cls]) {
    p.free[cls] = n->next;
    return n;
  }
  std::size_t bytes = cls * kGranule;
  // left starts at zero, so a class gets its first chunk on its first request. Later, an unusable
  // remainder is dropped when a new chunk replaces it.
  if (p.left[cls] < bytes) {
    char* chunk = static_cast<char*>(::operator new(kChunkBytes));
    p.chunks.push_back(chunk);
    p.cursor[cls] = chunk;
    p.left[cls] = kChunkBytes;
  }
  void* out = p.cursor[cls];
  p.cursor[cls] += bytes;
  p.left[cls] -= bytes;
  return out;
}

void ComponentPool::Release(void* ptr, std::size_t size) noexcept {
  std::size_t cls = (size + kGranule - 1) / kGranule;
  if (!kPooled || cls >= kClasses) {
    ::operator delete(ptr);
    return;
  }
  auto* n = static_cast<FreeNode*>(ptr);
  n->next = pools().free[cls];
  pools().free[cls] = n;
}

}  // namespace engine
