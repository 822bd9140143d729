// Taking the work folder's lock on Windows: LockFileEx on the lock file.
#include <filesystem>

#include "host/windows_support.h"
#include "host/work_folder_lock.h"
#include "platform/text.h"

namespace tonkari {

WorkFolderLock::Attempt WorkFolderLock::tryOnce() {
  if (handle_ == -1) {
    // Read access is enough for the lock, so a lock file made by another
    // user serves too. Not inheritable: the tools started meanwhile must not
    // keep the lock after the window lets go of it.
    const std::filesystem::path file = Utf8Path(folder_) / ".lock";
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      error_ = windows::ErrorText(::GetLastError());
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
