// Unnamed files on POSIX systems: made with mkostemp and unlinked at once.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "host/native.h"

namespace tonkari::native {

FileHandle UnnamedFile(const std::string& folder) {
  std::string name = folder + "/.errors-XXXXXX";
  // mkostemp writes the chosen name over the X's, so it gets the string's own buffer, and unlink
  // below sees the final name.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd >= 0 ? fd : kNoFile;
}

void CloseFile(FileHandle file) { ::close(static_cast<int>(file)); }

std::int64_t FileSize(FileHandle file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0) return -1;
  return info.st_size;
}

std::string ReadAt(FileHandle file, std::int64_t offset, std::size_t length) {
  std::vector<char> part(length);
  // pread leaves the file offset alone, which matters because duplicated descriptors share it with
  // the programs writing. Near the end of the file the result is shorter than `length`.
  const ssize_t got = ::pread(static_cast<int>(file), part.data(), part.size(), static_cast<off_t>(offset));
  return got > 0 ? std::string(part.data(), static_cast<size_t>(got)) : std::string();
}

}  // namespace tonkari::native
