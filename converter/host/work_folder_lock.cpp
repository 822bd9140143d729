/*
 * Repeats the platform's single try until the lock is taken, the try fails, the time is up or the
 * caller stops it. `message` words the outcome from the bound and the error text that the last
 * `take` left behind.
 */
#include "host/work_folder_lock.h"

#include <thread>

namespace tonkari {

WorkFolderLock::WorkFolderLock(std::string folder) : folder_(std::move(folder)) {}

WorkFolderLock::~WorkFolderLock() { release(); }

WorkFolderLock::Outcome WorkFolderLock::take(Host& host, std::chrono::milliseconds most,
                                             const std::function<bool()>& stop) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + most;
  waited_ = most;
  bool waiting = false;
  Outcome outcome = Outcome::kBusy;
  for (;;) {
    const Attempt attempt = tryOnce();
    if (attempt != Attempt::kHeldElsewhere) {
      outcome = attempt == Attempt::kTaken ? Outcome::kTaken : Outcome::kFailed;
      break;
    }
    // Checked after a try, so a bound of zero still tries once; 250 ms gives tries at about 0,
    // 100, 200 and 300 ms.
    if (Clock::now() >= deadline) break;
    if (!waiting) {
      waiting = true;
      host.setBusyPointer(true);
    }
    host.yield();
    // `outcome` is still kBusy here, as it is when the deadline passes.
    if (stop && stop()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (waiting) host.setBusyPointer(false);
  held_ = outcome == Outcome::kTaken;
  return outcome;
}

std::string WorkFolderLock::message(Outcome outcome) const {
  if (outcome == Outcome::kFailed) return "The work folder " + folder_ + " cannot be locked: " + error_ + ".";
  // Cut to whole seconds: a bound of 250 ms reads as 0.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waited_).count();
  return "The work folder " + folder_ + " is busy: another window of the converter is using it, and it was not " +
         "freed within " + std::to_string(seconds) + " seconds. Try again when that window has finished.";
}

}  // namespace tonkari
