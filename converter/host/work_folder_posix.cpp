// The user's work folder on POSIX systems: under the XDG cache folder, with
// links to the tools of "bin".
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/native.h"

namespace tonkari::native {

namespace fs = std::filesystem;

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

// Points `target` at `source`, replacing a link that points elsewhere; a file
// of the user's own under that name (a work file) is left alone.
bool PlaceTool(const fs::path& source, const fs::path& target, std::error_code& ec) {
  const fs::file_status status = fs::symlink_status(target, ec);
  if (fs::is_symlink(status)) {
    if (fs::read_symlink(target, ec) == source) return true;
  } else if (fs::exists(status)) {
    return true;
  }
  // Made under a name of this process's own, then renamed over the old
  // link, so that a second window refreshing at once never sees none.
  const fs::path fresh = target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()));
  std::error_code ignored;
  fs::remove(fresh, ignored);
  fs::create_symlink(source, fresh, ec);
  if (!ec) fs::rename(fresh, target, ec);
  if (ec) fs::remove(fresh, ignored);
  return !ec;
}

}  // namespace tonkari::native
