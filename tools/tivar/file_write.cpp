#include "tivar/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string>

namespace tivar {
namespace fs = std::filesystem;
namespace {

// Writes all bytes and closes the stream; false when any step failed.
bool WriteAndClose(std::FILE* file, std::span<const std::uint8_t> bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed;
}

// Creates a new file with a unique hidden name beside `target`, with the
// usual mode 0666 less the umask; the open descriptor, or -1.
int CreateUnique(const fs::path& target, fs::path& side) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Short enough that the side name stays within the file system's name limit.
  const std::string stem = "." + target.filename().string().substr(0, 200) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    for (int i = 0; i < 8; ++i) name += kLetters[random() % kLetters.size()];
    side = folder / name;
    // O_EXCL: never a file or link that already has this name.
    const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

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

ReplacingFile::ReplacingFile(const fs::path& path) {
  Open(path);
  if (fd_ < 0) state_ = WriteResult::kCannotCreate;
}

void ReplacingFile::Open(const fs::path& path) {
  const std::optional<fs::path> target = FollowLinks(path);
  if (!target) return;
  target_ = *target;
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return;
  }
  if (!exists && errno != ENOENT) return;
  if (exists && ::access(target_.c_str(), W_OK) != 0) return;
  fd_ = CreateUnique(target_, side_);
  if (fd_ < 0) {
    side_.clear();
    return;
  }
  if (exists && ::fchmod(fd_, existing.st_mode & 0777) != 0) state_ = WriteResult::kCannotCreate;
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !side_.empty()) ::unlink(side_.c_str());
}

bool ReplacingFile::Write(std::string_view bytes) {
  while (state_ == WriteResult::kOk && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) state_ = WriteResult::kCannotWrite;
    else bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return state_ == WriteResult::kOk;
}

WriteResult ReplacingFile::Commit() {
  if (state_ != WriteResult::kOk) return state_;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return state_ = WriteResult::kCannotWrite;
  if (!side_.empty() && ::rename(side_.c_str(), target_.c_str()) != 0) return state_ = WriteResult::kCannotCreate;
  committed_ = true;
  return WriteResult::kOk;
}

WriteResult WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes) {
  ReplacingFile file(path);
  file.Write(bytes);
  return file.Commit();
}

fs::path CreateSideFile(const fs::path& beside) {
  fs::path side;
  const int fd = CreateUnique(beside, side);
  if (fd < 0) return {};
  ::close(fd);
  return side;
}

WriteResult WriteFileInPlace(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return WriteResult::kCannotCreate;
  if (WriteAndClose(file, bytes)) return WriteResult::kOk;
  std::error_code error;
  if (fs::is_regular_file(path, error)) fs::remove(path, error);
  return WriteResult::kCannotWrite;
}

}  // namespace tivar
