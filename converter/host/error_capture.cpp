#include "host/error_capture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tonkari {
namespace {

// The capture whose file programs started from this thread get.
thread_local ErrorCapture* active = nullptr;

// How much of the end of the captured text is searched.
constexpr off_t kTailBytes = 64 * 1024;

}  // namespace

ErrorCapture::ErrorCapture(const std::string& folder) : outer_(active) {
  std::string name = folder + "/.errors-XXXXXX";
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  // Unnamed at once: nothing is left behind, whatever happens next.
  if (fd_ >= 0) ::unlink(name.c_str());
  active = this;
}

ErrorCapture::~ErrorCapture() {
  active = outer_;
  if (fd_ >= 0) ::close(fd_);
}

int ErrorCapture::ActiveDescriptor() { return active ? active->fd_ : -1; }

std::string ErrorCapture::lastLineStartingWith(std::string_view prefix) const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return {};
  const off_t start = std::max<off_t>(0, info.st_size - kTailBytes);
  std::vector<char> tail(static_cast<size_t>(info.st_size - start));
  const ssize_t got = ::pread(fd_, tail.data(), tail.size(), start);
  if (got <= 0) return {};
  const std::string_view text(tail.data(), static_cast<size_t>(got));
  std::string_view found;
  // A tail that starts inside a line starts at the next one.
  for (size_t begin = start > 0 ? std::min(text.find('\n'), text.size() - 1) + 1 : 0; begin < text.size();) {
    const size_t end = std::min(text.find('\n', begin), text.size());
    std::string_view line = text.substr(begin, end - begin);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(prefix)) found = line;
    begin = end + 1;
  }
  return std::string(found);
}

}  // namespace tonkari
