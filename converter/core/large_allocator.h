#pragma once
// Allocator for the big arrays of the working tables: blocks of 1 MiB and
// more are rounded up to whole 2 MiB huge pages, aligned and marked for huge
// pages, since touching fresh memory page by page dominates the time of a
// million-row step.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace tonkari {

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes);

template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) {}

  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { FreeLarge(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

}  // namespace tonkari
