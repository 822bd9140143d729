/*
 * Opens the include file first and then judges the open descriptor, so the type and size checks
 * apply to the very file whose bytes are read. ReadIncludeFile closes the descriptor whatever
 * ReadOpen returns.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "include_file.h"

namespace tasm {
namespace {

// Up to `size` bytes of an open file (fewer when it shrank meanwhile).
bool ReadUpTo(int fd, std::size_t size, std::string& text) {
  text.assign(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    // A read may deliver fewer bytes than asked for, so each round goes on from `done`.
    const ssize_t got = ::read(fd, text.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  text.resize(done);
  return true;
}

IncludeRead ReadOpen(int fd, std::uintmax_t limit, std::string& text) {
  struct stat info {};
  // A folder opens for reading without an error, so it is turned away here.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return IncludeRead::kNotRegular;
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return IncludeRead::kTooLarge;
  return ReadUpTo(fd, static_cast<std::size_t>(info.st_size), text) ? IncludeRead::kOk : IncludeRead::kCannotRead;
}

}  // namespace

IncludeRead ReadIncludeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& text) {
  // O_NONBLOCK: opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a symbolic link.
  if (fd < 0) return errno == ELOOP || errno == ENXIO ? IncludeRead::kNotRegular : IncludeRead::kCannotOpen;
  const IncludeRead result = ReadOpen(fd, limit, text);
  ::close(fd);
  return result;
}

}  // namespace tasm
