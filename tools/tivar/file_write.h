// Writing a finished file without ever leaving a half-written one behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace tivar {

enum class WriteResult {
  kOk,
  kCannotCreate,  // the file could not be created or replaced
  kCannotWrite,   // writing the bytes failed
};

// Writes `bytes` to `path` so that afterwards `path` holds either all of them or
// whatever it held before: the bytes go to a temporary file in the same folder,
// which then replaces `path` (a symbolic link is followed; an existing file keeps
// its permissions and must be writable). A path that exists but is no regular
// file, such as a device, is written in place.
WriteResult WriteFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes);

// Creates or empties `path` and writes `bytes` into it, with no temporary
// file. When the write fails, a regular file is removed rather than left
// half written; a device or other special file is left as it is.
WriteResult WriteFileInPlace(const std::filesystem::path& path,
                             std::span<const std::uint8_t> bytes);

}  // namespace tivar
