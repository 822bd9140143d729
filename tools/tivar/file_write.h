// Writing a finished file without ever leaving a half-written one behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/interrupt_cleanup.h"

namespace tivar {

enum class WriteResult {
  kOk,
  kCannotCreate,  // the file could not be created or replaced
  kCannotWrite,   // writing the bytes failed
};

// A file that takes the place of `path` only once it is complete, so that
// `path` holds either everything written or whatever it held before. The
// bytes go to a new side file with a unique name in the same folder, which
// then replaces `path`. A symbolic link is followed: its target is replaced
// and the link stays a link. An existing file must be writable and keeps its
// permission bits; a new one gets 0666 less the umask. On Windows a read-only
// file is refused and the side file replaces `path` once flushed to disk. A
// path that exists but is no regular file, such as a device or a FIFO (or NUL
// and CON on Windows), is written directly. A file that is not committed
// removes its side file and leaves `path` as it was.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Appends bytes; false once anything failed, the opening included.
  bool Write(std::string_view bytes);
  bool Write(std::span<const std::uint8_t> bytes) {
    return Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Puts the file in place; what failed otherwise.
  WriteResult Commit();

 private:
  void Open(const std::filesystem::path& path);

  std::filesystem::path target_;  // the file written or replaced
  std::filesystem::path side_;    // empty when the target is written directly
  tonkari::InterruptCleanup sideCleanup_;  // the side file goes if we are interrupted
  std::intptr_t file_ = -1;  // a descriptor or a Win32 HANDLE; -1 when not open
  WriteResult state_ = WriteResult::kOk;
  bool committed_ = false;
};

// Writes `bytes` to `path` through a ReplacingFile.
WriteResult WriteFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes);

// Creates a new empty file with a unique name in the folder of `beside` (never
// reusing an existing name), for a file set aside or written before it takes
// the place of `beside`. Returns its path, or an empty path on failure.
std::filesystem::path CreateSideFile(const std::filesystem::path& beside);

// Creates or empties `path` and writes `bytes` into it, with no temporary
// file. When the write fails, a regular file is removed rather than left
// half written; a device or other special file is left as it is.
WriteResult WriteFileInPlace(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes);

}  // namespace tivar
