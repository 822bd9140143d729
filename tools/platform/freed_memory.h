// How the C library keeps the memory a program frees.
#pragma once

#include <cstddef>
// __GLIBC__ comes with the standard headers.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tonkari {

// Keeps freed memory for the program's next tables instead of giving it
// back to the system and faulting it in afresh: blocks below
// `ownMappingFrom` bytes come from the heap (larger ones keep a mapping of
// their own, so that they cannot scatter the heap), and up to `keptFree`
// bytes of free heap stay with the process. Only glibc's allocator is told;
// other systems keep their own ways.
inline void KeepFreedMemory([[maybe_unused]] std::size_t ownMappingFrom, [[maybe_unused]] std::size_t keptFree) {
#if defined(__GLIBC__)
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(ownMappingFrom));
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(keptFree));
#endif
}

}  // namespace tonkari
