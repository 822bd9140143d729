// Taking the work folder's lock on Windows: LockFileEx on the lock file.
#include <filesystem>

#include "host/windows_support.h"
#include "host/work_folder_lock.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tonkari {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The lock file's name as the system takes it.
std::filesystem::path LockFile(const std::string& folder) { return SystemPath(Utf8Path(folder) / ".lock"); }

// Why the lock file of `folder` could not be opened, `error` being GetLastError.
std::string OpenProblem(const std::string& folder, DWORD error) {
  const std::filesystem::path file = LockFile(folder);
  if (::GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return "no lock file can be made in it (" + windows::ErrorText(error) + ")";
  }
  return "its lock file " + (Utf8Path(folder) / ".lock").string() + " cannot be opened (" + windows::ErrorText(error) + ")";
}

}  // namespace

bool WorkFolderLock::CanOpen(const std::string& folder) {
  const windows::UniqueHandle file(
      ::CreateFileW(LockFile(folder).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  return file || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

WorkFolderLock::Attempt WorkFolderLock::tryOnce() {
  if (handle_ == -1) {
    // Read access is enough for the lock, so a lock file made by another
    // user serves too. Not inheritable: the tools started meanwhile must not
    // keep the lock after the window lets go of it.
    const HANDLE handle = ::CreateFileW(LockFile(folder_).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error_ = OpenProblem(folder_, ::GetLastError());
      return Attempt::kFailed;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
  }
  // The first byte stands for the whole folder; a lock is held per handle,
  // so a second window of this same process waits too.
  OVERLAPPED first{};
  if (::LockFileEx(reinterpret_cast<HANDLE>(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &first)) {
    return Attempt::kTaken;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return Attempt::kHeldElsewhere;
  error_ = windows::ErrorText(error);
  return Attempt::kFailed;
}

void WorkFolderLock::release() {
  // Closing the handle lets go of its lock.
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
  handle_ = -1;
  held_ = false;
}

}  // namespace tonkari
