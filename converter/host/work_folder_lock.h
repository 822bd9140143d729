// An advisory lock on a work folder, held while a command uses its fixed
// work files (temp.mid, temp.txt, temp.asm, temp.bin), so that two windows
// over one program folder never use each other's files. The lock is the file
// ".lock" in the folder; the lock goes with this object, or with the process.
// The waiting is the same everywhere; taking the lock once is the platform's
// part (work_folder_lock_posix.cpp, work_folder_lock_windows.cpp).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "host/host.h"

namespace tonkari {

// How long a command waits for another window to free the work folder.
inline constexpr std::chrono::milliseconds kWorkFolderWait = std::chrono::seconds(30);

class WorkFolderLock {
 public:
  enum class Outcome { kTaken, kBusy, kFailed };

  explicit WorkFolderLock(std::string folder);
  // Whether this user can open the lock file of `folder`, or there is none
  // yet: false when another user's lock file is closed to this one.
  static bool CanOpen(const std::string& folder);
  ~WorkFolderLock();
  WorkFolderLock(const WorkFolderLock&) = delete;
  WorkFolderLock& operator=(const WorkFolderLock&) = delete;

  // Takes the lock. While someone else holds it, shows the busy pointer and
  // waits, yielding to the window system every 100 ms, for at most `most`
  // or until `stop` says so (kBusy then). kFailed when the lock file cannot
  // be opened.
  Outcome take(Host& host, std::chrono::milliseconds most, const std::function<bool()>& stop = {});
  bool held() const { return held_; }
  // Lets go of the lock (closing the lock file), if held.
  void release();
  // The stop message for an outcome other than kTaken of the last `take`.
  std::string message(Outcome outcome) const;

 private:
  enum class Attempt { kTaken, kHeldElsewhere, kFailed };
  // One try without waiting; opens the lock file on the first one.
  Attempt tryOnce();
  std::string folder_;
  std::intptr_t handle_ = -1;  // the open lock file: a descriptor, or a HANDLE on Windows
  bool held_ = false;
  std::chrono::milliseconds waited_{0};  // the bound of the last take
  std::string error_;                    // why the lock could not be taken, naming the cause
};

}  // namespace tonkari
