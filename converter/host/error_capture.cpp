#include "host/error_capture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace tonkari {
namespace {

// The capture whose files programs started from this thread get.
thread_local ErrorCapture* active = nullptr;

// How much of the end (or the start) of the captured text is searched.
constexpr off_t kSearchedBytes = 64 * 1024;

// A file without a name in `folder`, or -1: unnamed at once, so that
// nothing is left behind, whatever happens next.
int UnnamedFile(const std::string& folder) {
  std::string name = folder + "/.errors-XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

// Up to kSearchedBytes of the file from `start`; `start` < 0 counts from its end.
std::string ReadPart(int fd, off_t start) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return {};
  if (start < 0) start = std::max<off_t>(0, info.st_size + start);
  std::vector<char> part(static_cast<size_t>(std::clamp<off_t>(info.st_size - start, 0, kSearchedBytes)));
  const ssize_t got = ::pread(fd, part.data(), part.size(), start);
  return got > 0 ? std::string(part.data(), static_cast<size_t>(got)) : std::string();
}

// Calls `visit` with each line of `text` without its line end, until it
// returns false.
template <class Visit>
void EachLine(std::string_view text, Visit visit) {
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find('\n', begin), text.size());
    std::string_view line = text.substr(begin, end - begin);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!visit(line)) return;
    begin = end + 1;
  }
}

std::string FirstLine(int fd) {
  std::string found;
  EachLine(ReadPart(fd, 0), [&](std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return true;
    found = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    return false;
  });
  return found;
}

}  // namespace

ErrorCapture::ErrorCapture(const std::string& folder, Streams streams)
    : fd_(UnnamedFile(folder)),
      outputFd_(streams == Streams::kErrorsAndOutput ? UnnamedFile(folder) : -1),
      outer_(active) {
  active = this;
}

ErrorCapture::~ErrorCapture() {
  active = outer_;
  if (fd_ >= 0) ::close(fd_);
  if (outputFd_ >= 0) ::close(outputFd_);
}

int ErrorCapture::ActiveDescriptor() { return active ? active->fd_ : -1; }
int ErrorCapture::ActiveOutputDescriptor() { return active ? active->outputFd_ : -1; }

std::string ErrorCapture::lastLineStartingWith(std::string_view prefix) const {
  const std::string tail = ReadPart(fd_, -kSearchedBytes);
  std::string_view text = tail;
  // A tail that starts inside a line starts at the next one.
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && info.st_size > kSearchedBytes) {
    text.remove_prefix(std::min(text.find('\n'), text.size() - 1) + 1);
  }
  std::string_view found;
  EachLine(text, [&](std::string_view line) {
    if (line.starts_with(prefix)) found = line;
    return true;
  });
  return std::string(found);
}

std::string ErrorCapture::firstErrorLine() const { return FirstLine(fd_); }
std::string ErrorCapture::firstOutputLine() const { return FirstLine(outputFd_); }

}  // namespace tonkari
