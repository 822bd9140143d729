/*
 * Moves handles between owners and closes them, and turns system error codes into UTF-8 text.
 * Ownership passes through release, which empties the old owner, and reset, which closes what was
 * held before.
 */
#include "host/windows_support.h"

#include "platform/text.h"

namespace tonkari::windows {

UniqueHandle& UniqueHandle::operator=(UniqueHandle&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

HANDLE UniqueHandle::release() {
  HANDLE handle = handle_;
  handle_ = nullptr;
  return handle;
}

void UniqueHandle::reset(HANDLE handle) {
  if (*this) ::CloseHandle(handle_);
  handle_ = handle;
}

std::string ErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer, so it is freed with LocalFree below. Inserts are ignored
  // because no arguments are passed for them.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length ? std::wstring(buffer, length) : L"error " + std::to_wstring(code);
  if (buffer) ::LocalFree(buffer);
  // "Access is denied." with its line end becomes "Access is denied", ready to stand inside a
  // longer message.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  return Utf8(text);
}

}  // namespace tonkari::windows
