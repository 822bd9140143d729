#include "host/error_capture.h"

#include <algorithm>

#include "host/native.h"

namespace tonkari {
namespace {

// The capture whose files programs started from this thread get.
thread_local ErrorCapture* active = nullptr;

// How much of the end (or the start) of the captured text is searched.
constexpr std::int64_t kSearchedBytes = 64 * 1024;

// Up to kSearchedBytes of the file from `start`; `start` < 0 counts from its end.
std::string ReadPart(native::FileHandle file, std::int64_t start) {
  if (file == native::kNoFile) return {};
  const std::int64_t size = native::FileSize(file);
  if (size < 0) return {};
  if (start < 0) start = std::max<std::int64_t>(0, size + start);
  return native::ReadAt(file, start, static_cast<size_t>(std::clamp<std::int64_t>(size - start, 0, kSearchedBytes)));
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

std::string FirstLine(native::FileHandle file) {
  std::string found;
  EachLine(ReadPart(file, 0), [&](std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return true;
    found = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    return false;
  });
  return found;
}

}  // namespace

ErrorCapture::ErrorCapture(const std::string& folder, Streams streams)
    : fd_(native::UnnamedFile(folder)),
      outputFd_(streams == Streams::kErrorsAndOutput ? native::UnnamedFile(folder) : native::kNoFile),
      outer_(active) {
  active = this;
}

ErrorCapture::~ErrorCapture() {
  active = outer_;
  if (fd_ != native::kNoFile) native::CloseFile(fd_);
  if (outputFd_ != native::kNoFile) native::CloseFile(outputFd_);
}

std::intptr_t ErrorCapture::ActiveDescriptor() { return active ? active->fd_ : native::kNoFile; }
std::intptr_t ErrorCapture::ActiveOutputDescriptor() { return active ? active->outputFd_ : native::kNoFile; }

std::string ErrorCapture::lastLineStartingWith(std::string_view prefix) const {
  const std::string tail = ReadPart(fd_, -kSearchedBytes);
  std::string_view text = tail;
  // A tail that starts inside a line starts at the next one.
  if (native::FileSize(fd_) > kSearchedBytes) text.remove_prefix(std::min(text.find('\n'), text.size() - 1) + 1);
  std::string_view found;
  EachLine(text, [&](std::string_view line) {
    if (line.starts_with(prefix)) found = line;
    return true;
  });
  return std::string(found);
}

std::vector<std::string> ErrorCapture::linesStartingWith(std::string_view prefix) const {
  const std::string head = ReadPart(fd_, 0);
  std::string_view text = head;
  // A head that ends inside a line ends before it.
  if (native::FileSize(fd_) > kSearchedBytes) text = text.substr(0, text.rfind('\n') + 1);
  std::vector<std::string> found;
  EachLine(text, [&](std::string_view line) {
    if (line.starts_with(prefix)) found.emplace_back(line);
    return true;
  });
  return found;
}

std::string ErrorCapture::firstErrorLine() const { return FirstLine(fd_); }
std::string ErrorCapture::firstOutputLine() const { return FirstLine(outputFd_); }

}  // namespace tonkari
