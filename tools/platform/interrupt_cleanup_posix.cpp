// The POSIX handler: only async-signal-safe system calls, on the slots as
// they stand.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/interrupt_cleanup.h"
#include "platform/interrupt_slots.h"

namespace tonkari {
namespace {

using interrupt::gSlots;
using interrupt::kSlots;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The layout of the entries getdents64 gives.
struct DirectoryEntry {
  std::uint64_t inode;
  std::int64_t next;
  unsigned short length;
  unsigned char type;
  char name[1];
};

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// Removes what the folder holds (files, links, empty folders), then the
// folder. Reading a folder while its entries go may skip some: a pass that
// removed anything is followed by another.
void EmptyAndRemove(const char* folder) {
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buffer[4096];
    for (int pass = 0; pass < 16; ++pass) {
      bool removed = false;
      ::lseek(fd, 0, SEEK_SET);
      for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got <= 0) break;
        for (long at = 0; at < got;) {
          const auto* entry = reinterpret_cast<const DirectoryEntry*>(buffer + at);
          at += entry->length;
          if (IsDotOrDotDot(entry->name)) continue;
          if (::unlinkat(fd, entry->name, 0) == 0 || ::unlinkat(fd, entry->name, AT_REMOVEDIR) == 0) removed = true;
        }
      }
      if (!removed) break;
    }
    ::close(fd);
  }
  ::rmdir(folder);
}

void OnInterrupt(int signal) {
  const int savedErrno = errno;
  // The tools first, so that none writes into what is removed next.
  for (interrupt::Slot& slot : gSlots) {
    if (slot.state.load() != interrupt::kProcess) continue;
    const auto pid = static_cast<pid_t>(slot.processId);
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (interrupt::Slot& slot : gSlots) {
    if (slot.state.load() == interrupt::kFile) ::unlink(slot.path);
  }
  for (interrupt::Slot& slot : gSlots) {
    if (slot.state.load() == interrupt::kFolder) EmptyAndRemove(slot.path);
  }
  errno = savedErrno;
  // The handler was reset on entry: the signal, blocked until we return,
  // then ends the program as it would have without us.
  ::raise(signal);
}

}  // namespace

InterruptsHeld::InterruptsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof previous_);
  sigset_t held;
  sigemptyset(&held);
  for (int signal : kSignals) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(previous_));
}

InterruptsHeld::~InterruptsHeld() {
  ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(previous_), nullptr);
}

void InterruptsHeld::letThroughInChild() const {
  ::sigprocmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(previous_), nullptr);
}

void CleanUpOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  // One cleanup at a time: the other signals wait until it is done.
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kSignals) {
    struct sigaction previous {};
    // A signal ignored by whoever started us stays ignored (nohup).
    if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace tonkari
