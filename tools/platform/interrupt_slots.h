// The registrations of interrupt_cleanup.h, shared by its common part and
// each system's signal handler. The handler may run at any moment of the
// program, so the slots are fixed in place and hold no owned memory: a slot
// is claimed, filled, then published by its state, and the handler reads
// only published slots.
#pragma once

#include <atomic>
#include <filesystem>

namespace tonkari::interrupt {

enum State : int { kFree, kClaimed, kFile, kFolder, kProcess };

inline constexpr int kSlots = 64;
inline constexpr std::size_t kPathCapacity = 4096;

struct Slot {
  std::atomic<int> state{kFree};
  std::filesystem::path::value_type path[kPathCapacity] = {};  // ended by a 0
  long processId = 0;
};

extern Slot gSlots[kSlots];

// Publishes a path or a process; the slot's index, or -1 when none is free.
int Register(const std::filesystem::path& path, int kind);
int Register(long processId);

}  // namespace tonkari::interrupt
