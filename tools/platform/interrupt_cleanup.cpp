/*
 * Keeps a fixed table of leftovers that the interrupt handler reads. Registering claims a free
 * slot atomically, fills it and only then stores its kind, so the handler never acts on a
 * half-written entry. InterruptCleanup owns the slot's index and frees it on release; -1 means
 * nothing is registered.
 */
#include "platform/interrupt_cleanup.h"

#include "platform/interrupt_slots.h"

namespace tonkari {

namespace interrupt {

Slot gSlots[kSlots];

namespace {

// Claims a free slot, or -1.
int Claim() {
  for (int i = 0; i < kSlots; ++i) {
    // Set anew for each slot, because a failed exchange overwrites it with the state it found.
    int free = kFree;
    if (gSlots[i].state.compare_exchange_strong(free, kClaimed)) return i;
  }
  return -1;
}

}  // namespace

int Register(const std::filesystem::path& path, int kind) {
  const auto& text = path.native();
  // Equal length is refused too, as the terminating zero needs the last place.
  if (text.size() >= kPathCapacity) return -1;
  const int slot = Claim();
  if (slot < 0) return -1;
  text.copy(gSlots[slot].path, text.size());
  gSlots[slot].path[text.size()] = 0;
  gSlots[slot].state.store(kind);  // the handler reads the slot only from here on
  return slot;
}

int Register(long processId) {
  const int slot = Claim();
  if (slot < 0) return -1;
  gSlots[slot].processId = processId;
  gSlots[slot].state.store(kProcess);
  return slot;
}

}  // namespace interrupt

InterruptCleanup::InterruptCleanup(const std::filesystem::path& path, Kind kind)
    : slot_(interrupt::Register(path, kind == Kind::kFile ? interrupt::kFile : interrupt::kFolder)) {}

InterruptCleanup::InterruptCleanup(long processId) : slot_(interrupt::Register(processId)) {}

InterruptCleanup& InterruptCleanup::operator=(InterruptCleanup&& other) noexcept {
  if (this != &other) {
    release();
    slot_ = other.slot_;
    other.slot_ = -1;
  }
  return *this;
}

void InterruptCleanup::release() {
  if (slot_ >= 0) interrupt::gSlots[slot_].state.store(interrupt::kFree);
  slot_ = -1;
}

}  // namespace tonkari
