// Writing a finished file without ever leaving a half-written one behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

#include "platform/interrupt_cleanup.h"

namespace tivar {

// What a symbolic link under the name written stands for.
enum class Links {
  // A file the user named: the file a link names is replaced and the link
  // stays a link. Off Windows a link is followed only when it belongs to
  // this user or to the owner of the folder that holds it, so that a link
  // planted by another user in a folder both may write is never followed.
  kFollow,
  // A work file in a folder others may write: whatever holds the name (a
  // link, a FIFO, another user's file) is replaced by the new file, never
  // opened or followed.
  kReplace,
};

enum class WriteResult {
  kOk,
  kCannotCreate,  // the file could not be created or replaced
  kCannotWrite,   // writing the bytes failed
};

// A file that takes the place of `path` only once it is complete, so that
// `path` holds either everything written or whatever it held before. The
// bytes go to a new side file with a unique name in the same folder, made
// exclusively (never through a name that exists), which then replaces `path`.
// A symbolic link is followed or replaced as `links` says (Links::kFollow). An existing file must be writable and keeps its
// permission bits; a new one gets 0666 less the umask. On Windows a read-only
// file is refused and the side file replaces `path` once flushed to disk. A
// path that exists but is no regular file, such as a device or a FIFO (or NUL
// and CON on Windows), is written directly. A file that is not committed
// removes its side file and leaves `path` as it was.
class ReplacingFile {
 public:
  explicit ReplacingFile(const std::filesystem::path& path, Links links = Links::kFollow);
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
  // The system's reason for the first failure; empty while all went well
  // (and when no system call failed, as for a link that is not followed).
  std::error_code error() const { return error_; }

 private:
  void Open(const std::filesystem::path& path, Links links);
  // Records a failure and the system's reason for it; gives `result`.
  WriteResult Failed(WriteResult result);

  std::filesystem::path target_;  // the file written or replaced
  std::filesystem::path side_;    // empty when the target is written directly
  tonkari::InterruptCleanup sideCleanup_;  // the side file goes if we are interrupted
  std::intptr_t file_ = -1;  // a descriptor or a Win32 HANDLE; -1 when not open
  WriteResult state_ = WriteResult::kOk;
  std::error_code error_;
  bool committed_ = false;
};

// Writes `bytes` to `path` through a ReplacingFile.
WriteResult WriteFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes, Links links = Links::kFollow);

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
