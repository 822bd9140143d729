// The user's work folder on POSIX systems: under the XDG cache folder, with
// links to the tools of "bin".
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/native.h"

namespace tonkari::native {
namespace {

namespace fs = std::filesystem;

std::string SystemError(int error) { return std::strerror(error); }

// Makes `folder` a real folder of this user's that only this user may write;
// empty when done, else why not.
std::string MakeOwn(const fs::path& folder) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
    // A link or a file where the folder belongs: the cache is ours to rebuild.
    if (::unlink(folder.c_str()) != 0) {
      return folder.string() + " is not a folder and cannot be removed (" + SystemError(errno) + ")";
    }
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return folder.string() + " cannot be made (" + SystemError(errno) + ")";
  }
  if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return folder.string() + " is not a folder";
  }
  if (status.st_uid != ::geteuid()) return folder.string() + " belongs to another user";
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    return folder.string() + " is open to other users and cannot be closed (" + SystemError(errno) + ")";
  }
  return {};
}

// Whether `target` is a link of this user's own that names `source`.
bool OurLinkTo(const fs::path& source, const fs::path& target) {
  struct stat status {};
  if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) || status.st_uid != ::geteuid()) return false;
  std::error_code ec;
  return fs::read_symlink(target, ec) == source;
}

}  // namespace

bool MayWriteIn(const fs::path& folder) {
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
  return errno != EACCES && errno != EROFS && errno != EPERM;
}

fs::path UserCacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute()) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache";
  return {};
}

fs::path UserDocumentsFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !fs::path(home).is_absolute()) return {};
  std::error_code ec;
  const fs::path documents = fs::path(home) / "Documents";
  return fs::is_directory(documents, ec) ? documents : fs::path(home);
}

std::string MakeOwnFolder(const fs::path& top, const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(top.parent_path(), ec);  // the user's cache folder itself is theirs to keep
  fs::path path = top;
  if (std::string problem = MakeOwn(path); !problem.empty()) return problem;
  for (const fs::path& part : folder.lexically_relative(top)) {
    path /= part;
    if (std::string problem = MakeOwn(path); !problem.empty()) return problem;
  }
  return {};
}

// Points `target` at `source`, replacing whatever else holds the name: the
// folder is this user's alone, and nothing in it is run unless placed here.
bool PlaceTool(const fs::path& source, const fs::path& target, std::error_code& ec) {
  if (OurLinkTo(source, target)) return true;
  // Made under a name of this process's own, then renamed over the old
  // one, so that a second window refreshing at once never sees none.
  const fs::path fresh = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()));
  std::error_code ignored;
  fs::remove(fresh, ignored);
  fs::create_symlink(source, fresh, ec);
  if (!ec) fs::rename(fresh, target, ec);
  if (ec) fs::remove(fresh, ignored);
  return !ec;
}

}  // namespace tonkari::native
