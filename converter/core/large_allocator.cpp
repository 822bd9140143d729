#include "core/large_allocator.h"

#include <sys/mman.h>

namespace tonkari {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) throw std::bad_alloc();
  madvise(block, rounded, MADV_HUGEPAGE);  // a hint: without it the block still works
  return block;
}

void FreeLarge(void* block, std::size_t bytes) {
  if (bytes < kHugePage) ::operator delete(block);
  else std::free(block);
}

}  // namespace tonkari
