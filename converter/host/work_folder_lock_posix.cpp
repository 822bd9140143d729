// Taking the work folder's lock on POSIX systems: flock on the lock file.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/work_folder_lock.h"

namespace tonkari {

WorkFolderLock::Attempt WorkFolderLock::tryOnce() {
  if (handle_ < 0) {
    // Read access is enough for flock, so a lock file made by another user
    // serves too. Close-on-exec: the tools started meanwhile must not keep
    // the lock after the window lets go of it. No link is followed.
    const int fd = ::open((folder_ + "/.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      error_ = std::strerror(errno);
      return Attempt::kFailed;
    }
    handle_ = fd;
  }
  if (::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0) return Attempt::kTaken;
  if (errno == EWOULDBLOCK || errno == EINTR) return Attempt::kHeldElsewhere;
  error_ = std::strerror(errno);
  return Attempt::kFailed;
}

void WorkFolderLock::release() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
  held_ = false;
}

}  // namespace tonkari
