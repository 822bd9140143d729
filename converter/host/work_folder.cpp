#include "host/work_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// Whether this user may make and remove files in `folder`, which exists.
bool Unwritable(const fs::path& folder) {
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return false;
  return errno == EACCES || errno == EROFS || errno == EPERM;
}

// Points `link` at `target`, replacing a link that points elsewhere; a file
// of the user's own under that name (a work file) is left alone.
bool Link(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(link, ec);
  if (fs::is_symlink(status)) {
    if (fs::read_symlink(link, ec) == target) return true;
  } else if (fs::exists(status)) {
    return true;
  }
  // Made under a name of this process's own, then renamed over the old
  // link, so that a second window refreshing at once never sees none.
  const fs::path fresh = link.parent_path() / ("." + link.filename().string() + "." + std::to_string(::getpid()));
  fs::remove(fresh, ec);
  fs::create_symlink(target, fresh, ec);
  if (!ec) fs::rename(fresh, link, ec);
  if (ec) fs::remove(fresh, ec);
  return !ec;
}

// Links every regular file of `bin` that is not hidden into `work`.
bool LinkTools(const fs::path& bin, const fs::path& work) {
  std::error_code ec;
  fs::create_directories(work, ec);
  if (ec) return false;
  for (const fs::directory_entry& entry : fs::directory_iterator(bin, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.') || !entry.is_regular_file(ec)) continue;
    if (!Link(entry.path(), work / name)) return false;
  }
  return !ec;
}

}  // namespace

std::string UserWorkFolder(const std::string& binFolder) {
  fs::path cache;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute()) {
    cache = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    cache = fs::path(home) / ".cache";
  } else {
    return {};
  }
  std::error_code ec;
  const fs::path bin = fs::weakly_canonical(fs::absolute(binFolder, ec), ec);
  return (cache / "tonkari-converter" / bin.relative_path()).string();
}

std::string WorkFolder(const std::string& programFolder) {
  const fs::path bin = fs::path(programFolder) / "bin";
  std::error_code ec;
  if (!fs::is_directory(bin, ec) || !Unwritable(bin)) return bin.string();
  const std::string own = UserWorkFolder(bin.string());
  if (own.empty() || !LinkTools(fs::absolute(bin, ec), own)) return bin.string();
  return own;
}

}  // namespace tonkari
