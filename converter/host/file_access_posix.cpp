// Why a file cannot be read, on POSIX systems.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/native.h"

namespace tonkari::native {

std::string ReadProblem(const std::filesystem::path& file) {
  // Non-blocking: a FIFO without a writer must not hold the window.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

}  // namespace tonkari::native
