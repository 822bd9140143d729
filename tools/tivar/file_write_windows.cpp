/*
 * Carries out the file steps of ReplacingFile through Win32, with a HANDLE passed around as an
 * integer whose value -1 is both INVALID_HANDLE_VALUE and kNoFile. Inspect decides whether a
 * destination is new, replaceable or written in place; the bytes then go through WriteAll. Close
 * has to come before MoveOver, because CreateNew shares the side file with nobody while it is
 * open. Failures are left in the thread's last-error value, so LastError must be asked before
 * another system call overwrites it.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/files.h"
#include "tivar/file_write_native.h"

namespace tivar::native {
namespace fs = std::filesystem;
namespace {

HANDLE AsHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }
FileHandle FromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes the handle at the end of the scope.
struct ScopedHandle {
  HANDLE handle;
  ~ScopedHandle() {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};

// The path an open file finally has, with links followed; `fallback` when the
// system does not say.
fs::path FinalPath(HANDLE file, const fs::path& fallback) {
  // On success the call returns the length without the end mark, but for a short buffer the size
  // needed with it: a 300-character path gives 301 first, then 300.
  std::wstring name(MAX_PATH, L'\0');
  DWORD size = ::GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
  if (size >= name.size()) {  // the size needed, end mark included
    name.resize(size);
    size = ::GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
  }
  if (size == 0 || size >= name.size()) return fallback;
  name.resize(size);
  return name;
}

}  // namespace

std::optional<Destination> Inspect(const fs::path& path) {
  // No access asked for: this only looks at what is there, following links.
  const ScopedHandle probe{
      ::CreateFileW(tonkari::SystemPath(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  if (probe.handle == INVALID_HANDLE_VALUE) {
    // A missing file in an existing folder counts as new; a missing folder gives
    // ERROR_PATH_NOT_FOUND and is refused.
    if (::GetLastError() != ERROR_FILE_NOT_FOUND) return std::nullopt;
    return Destination{path, DestinationKind::kNew};
  }
  if (::GetFileType(probe.handle) != FILE_TYPE_DISK) return Destination{path, DestinationKind::kSpecial};
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(probe.handle, &info)) return std::nullopt;
  // Folders get this far because FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open them, so they
  // must be turned away here.
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  return Destination{FinalPath(probe.handle, path), DestinationKind::kRegular};
}

FileHandle OpenInPlace(const fs::path& path) {
  return FromHandle(::CreateFileW(tonkari::SystemPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle CreateNew(const fs::path& path, bool& taken) {
  const HANDLE file =
      ::CreateFileW(tonkari::SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD error = ::GetLastError();
  // A taken name makes CreateUnique try another one; a different error ends its search at once.
  taken = file == INVALID_HANDLE_VALUE && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
  return FromHandle(file);
}

// A new file gets the folder's access rights; a read-only one was refused.
bool KeepPermissions(FileHandle, const Destination&) { return true; }

bool WriteAll(FileHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so a longer text goes in pieces of at most 1 GiB: 2.5 GiB needs
    // at least three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(AsHandle(file), bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool Close(FileHandle file) {
  const HANDLE handle = AsHandle(file);
  // Only disk files are flushed, and the handle is closed even when the flush fails.
  const bool flushed = ::GetFileType(handle) != FILE_TYPE_DISK || ::FlushFileBuffers(handle);
  const bool closed = ::CloseHandle(handle);
  return flushed && closed;
}

bool MoveOver(const fs::path& from, const fs::path& to) {
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
  return ::MoveFileExW(tonkari::SystemPath(from).c_str(), tonkari::SystemPath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void Remove(const fs::path& path) { ::DeleteFileW(tonkari::SystemPath(path).c_str()); }

std::error_code LastError() {
  const DWORD error = ::GetLastError();
  return error ? std::error_code(static_cast<int>(error), std::system_category()) : std::error_code();
}

}  // namespace tivar::native
