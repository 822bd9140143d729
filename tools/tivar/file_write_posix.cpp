#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "tivar/file_write_native.h"

namespace tivar::native {
namespace fs = std::filesystem;
namespace {

// Whether a link may be followed: it belongs to this user, to root or to the
// owner of its folder, as the kernel's protected_symlinks rule has it for
// shared folders; another user's link could lead this user's write anywhere.
bool Trusted(const fs::path& link, const struct stat& linkStatus) {
  if (linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == 0) return true;
  const fs::path folder = link.parent_path().empty() ? fs::path(".") : link.parent_path();
  struct stat folderStatus {};
  return ::stat(folder.c_str(), &folderStatus) == 0 && folderStatus.st_uid == linkStatus.st_uid;
}

// The file a path finally names: symbolic links followed, a dangling one to
// the file it would create. Nothing for a loop of links or a link that may
// not be followed.
std::optional<fs::path> FollowLinks(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat linkStatus {};
    if (::lstat(path.c_str(), &linkStatus) != 0 || !S_ISLNK(linkStatus.st_mode)) return path;
    if (!Trusted(path, linkStatus)) {
      errno = EACCES;  // as the kernel refuses such a link
      return std::nullopt;
    }
    std::error_code error;
    const fs::path link = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    path = path.parent_path() / link;  // an absolute link replaces the whole path
  }
  errno = ELOOP;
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
  if (::access(target->c_str(), W_OK) != 0) return std::nullopt;  // errno says why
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

std::error_code LastError() { return errno ? std::error_code(errno, std::generic_category()) : std::error_code(); }

}  // namespace tivar::native
