#include "core/large_allocator.h"

#include <sys/mman.h>

namespace tonkari {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// From half a huge page on, the rounding wastes less than it saves: a fault
// per 2 MiB instead of one per 4 KiB.
constexpr std::size_t kLargeFrom = kHugePage / 2;

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kLargeFrom) return ::operator new(bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) throw std::bad_alloc();
  madvise(block, rounded, MADV_HUGEPAGE);  // a hint: without it the block still works
  return block;
}

void FreeLarge(void* block, std::size_t bytes) {
  if (bytes < kLargeFrom) ::operator delete(block);
  else std::free(block);
}

}  // namespace tonkari
