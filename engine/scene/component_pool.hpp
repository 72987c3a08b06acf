#pragma once
#include <cstddef>

namespace engine {

// Components are allocated from size-class pools, so the running list walks memory that is
// close together instead of hopping between scene objects (the per-frame hooks are bound by
// cache misses, not by the calls). Main thread only. Under AddressSanitizer the pool steps
// aside so use-after-free stays visible.
class ComponentPool {
 public:
  static void* Allocate(std::size_t size);
  static void Release(void* p, std::size_t size) noexcept;
};

}  // namespace engine
