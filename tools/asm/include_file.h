// Reading a file that the assembler includes: POSIX in include_file_posix.cpp,
// Win32 in include_file_windows.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tasm {

enum class IncludeRead {
  kOk,
  kCannotOpen,
  kNotRegular,  // a device, FIFO, symbolic link, folder or the like
  kTooLarge,
  kCannotRead,
};

// Reads the file at `path` into `text` when it is a regular file of at most
// `limit` bytes. Never follows a symbolic link and never waits on a device
// or FIFO.
IncludeRead ReadIncludeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& text);

// Whether an include name holds a folder part (or, on Windows, a drive).
inline bool NamesAFolder(std::string_view name) {
#ifdef _WIN32
  return name.find_first_of("/\\:") != std::string_view::npos;
#else
  return name.find('/') != std::string_view::npos;
#endif
}

}  // namespace tasm
