// The system calls under ReplacingFile: POSIX in file_write_posix.cpp, Win32
// in file_write_windows.cpp. Only file_write.cpp uses them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace tivar::native {

// A file descriptor, or the value of a Win32 HANDLE; -1 is no file on both.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

enum class DestinationKind {
  kNew,      // nothing there yet
  kRegular,  // a file to replace
  kSpecial,  // a device or the like, written in place
};

struct Destination {
  std::filesystem::path path;  // with symbolic links followed
  DestinationKind kind = DestinationKind::kNew;
  std::uint32_t mode = 0;      // permission bits of an existing regular file (POSIX)
};

// What `path` finally names; nothing when it can be neither replaced nor
// written: a folder, a file that may not be written, a loop of links, a link
// of another user (off Windows: see Links::kFollow).
std::optional<Destination> Inspect(const std::filesystem::path& path);

// Opens an existing device or other special file for writing.
FileHandle OpenInPlace(const std::filesystem::path& path);

// Creates a new file that no other name or link already holds; `taken` tells
// whether that was why it failed.
FileHandle CreateNew(const std::filesystem::path& path, bool& taken);

// Gives a new side file the permission bits of the file it will replace.
bool KeepPermissions(FileHandle file, const Destination& destination);

bool WriteAll(FileHandle file, std::string_view bytes);

// Closes the file, its bytes handed to the system (flushed to disk on Windows).
bool Close(FileHandle file);

// Renames `from` over `to` in one step.
bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to);

void Remove(const std::filesystem::path& path);

// The reason the last of these calls failed (errno, or GetLastError).
std::error_code LastError();

}  // namespace tivar::native
