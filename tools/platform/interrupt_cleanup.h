// What a command-line run leaves behind when it is interrupted: files and
// folders it is writing, and the tools it waits for. While registered here
// they are removed (a folder with the files in it) or ended (a process with
// its process group) when SIGINT, SIGTERM or SIGHUP ends the program (Ctrl+C,
// Ctrl+Break or closing the console on Windows, where a tool already ends
// with its job), once the program has installed the handlers. The program
// then ends by the signal as it would have.
#pragma once

#include <filesystem>

namespace tonkari {

// Installs the handlers; for programs without a window, at their start.
void CleanUpOnInterrupt();

// One registration, for as long as the object lives (or until release()).
// A registration that does not fit (more than a few dozen at once, or a
// path longer than 4,000 characters) is not made: that leftover is then
// not removed.
class InterruptCleanup {
 public:
  InterruptCleanup() = default;
  // A file, or a folder whose files (not folders) are removed before it.
  enum class Kind { kFile, kFolder };
  InterruptCleanup(const std::filesystem::path& path, Kind kind);
  // A process started by us, ended with its process group.
  explicit InterruptCleanup(long processId);
  ~InterruptCleanup() { release(); }
  InterruptCleanup(InterruptCleanup&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
  InterruptCleanup& operator=(InterruptCleanup&& other) noexcept;
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  // Forgets the registration: what it names is done with.
  void release();

 private:
  int slot_ = -1;
};

// Holds back the interrupting signals while it lives, so that making a
// leftover (a file, a folder, a process) and registering it are one step
// that a signal cannot split. Nothing on Windows, where the handler runs
// on a thread of its own.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

  // For a child process forked meanwhile, before it starts its program:
  // lets the signals through again (async-signal-safe).
  void letThroughInChild() const;

 private:
  alignas(8) unsigned char previous_[128];  // the signal mask before (POSIX)
};

}  // namespace tonkari
