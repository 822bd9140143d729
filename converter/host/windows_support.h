// Small helpers shared by the Windows parts of the host layer.
#pragma once

#include <windows.h>

#include <string>

namespace tonkari::windows {

// Owns a HANDLE and closes it; null and INVALID_HANDLE_VALUE are both "none".
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  ~UniqueHandle() { reset(); }
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept;
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release();
  void reset(HANDLE handle = nullptr);

 private:
  HANDLE handle_ = nullptr;
};

// The system's text for an error code of GetLastError, without the final
// period and line end.
std::string ErrorText(DWORD code);

}  // namespace tonkari::windows
