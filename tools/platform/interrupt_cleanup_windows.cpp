// The Windows handler: console control events come on a thread of their own,
// so the registered files and folders can be removed with the usual calls.
// The tools need nothing: they end with their job when the program does.
#include <windows.h>

#include <system_error>

#include "platform/interrupt_cleanup.h"
#include "platform/interrupt_slots.h"

namespace tonkari {
namespace {

BOOL WINAPI OnInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  for (interrupt::Slot& slot : interrupt::gSlots) {
    const int state = slot.state.load();
    std::error_code ignored;
    if (state == interrupt::kFile) std::filesystem::remove(slot.path, ignored);
    if (state == interrupt::kFolder) std::filesystem::remove_all(slot.path, ignored);
  }
  return FALSE;  // the next handler, the system's, ends the program
}

}  // namespace

void CleanUpOnInterrupt() { ::SetConsoleCtrlHandler(OnInterrupt, TRUE); }

InterruptsHeld::InterruptsHeld() : previous_{} {}
InterruptsHeld::~InterruptsHeld() = default;
void InterruptsHeld::letThroughInChild() const {}

}  // namespace tonkari
