// Taking the work folder's lock on POSIX systems: flock on the lock file.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/work_folder_lock.h"

namespace tonkari {
namespace {

std::string LockFile(const std::string& folder) { return folder + "/.lock"; }

// Why the lock file of `folder` could not be opened, `error` being errno.
std::string OpenProblem(const std::string& folder, int error) {
  const std::string file = LockFile(folder);
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return "no lock file can be made in it (" + std::string(std::strerror(error)) + ")";
  std::string problem = "its lock file " + file + " cannot be opened (" + std::strerror(error) + ")";
  if (S_ISLNK(status.st_mode)) problem += ": it is a link, which is never followed";
  else if (status.st_uid != ::geteuid()) problem += ": it belongs to another user";
  return problem;
}

}  // namespace

bool WorkFolderLock::CanOpen(const std::string& folder) {
  const int fd = ::open(LockFile(folder).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) ::close(fd);
  return fd >= 0 || errno == ENOENT;
}

WorkFolderLock::Attempt WorkFolderLock::tryOnce() {
  if (handle_ < 0) {
    // Read access is enough for flock, so a lock file made by another user
    // serves too. Close-on-exec: the tools started meanwhile must not keep
    // the lock after the window lets go of it. No link is followed.
    const int fd = ::open(LockFile(folder_).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      error_ = OpenProblem(folder_, errno);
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
