#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tivar/file_write_native.h"

namespace tivar::native {
namespace fs = std::filesystem;
namespace {

// The file a path finally names: symbolic links followed, a dangling one to
// the file it would create. Nothing for a loop of links.
std::optional<fs::path> FollowLinks(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path link = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    path = path.parent_path() / link;  // an absolute link replaces the whole path
  }
  return std::nullopt;
}

}  // namespace

std::optional<Destination> Inspect(const fs::path& path) {
  const std::optional<fs::path> target = FollowLinks(path);
  if (!target) return std::nullopt;
  struct stat existing {};
  if (::stat(target->c_str(), &existing) != 0) {
    if (errno != ENOENT) return std::nullopt;
    return Destination{*target, DestinationKind::kNew};
  }
  if (!S_ISREG(existing.st_mode)) return Destination{*target, DestinationKind::kSpecial};
  if (::access(target->c_str(), W_OK) != 0) return std::nullopt;
  return Destination{*target, DestinationKind::kRegular, existing.st_mode & 0777};
}

FileHandle OpenInPlace(const fs::path& path) { return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); }

FileHandle CreateNew(const fs::path& path, bool& taken) {
  // O_EXCL: never a file or link that already has this name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  taken = fd < 0 && errno == EEXIST;
  return fd;
}

bool KeepPermissions(FileHandle file, const Destination& destination) {
  return destination.kind != DestinationKind::kRegular || ::fchmod(static_cast<int>(file), destination.mode) == 0;
}

bool WriteAll(FileHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(static_cast<int>(file), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool Close(FileHandle file) { return ::close(static_cast<int>(file)) == 0; }

bool MoveOver(const fs::path& from, const fs::path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

void Remove(const fs::path& path) { ::unlink(path.c_str()); }

}  // namespace tivar::native
