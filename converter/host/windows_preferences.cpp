/*
 * Keeps each text as a REG_SZ value, converting between UTF-8 and UTF-16 on the way. Reading asks
 * twice, first for the size and then for the text; writing creates the key when needed and gives
 * up silently if it cannot be opened.
 */
#include "host/windows_preferences.h"

#include <windows.h>

#include "platform/text.h"

namespace tonkari {

std::optional<std::string> WindowsPreferences::read(const std::string& name) const {
  const std::wstring key = Utf16(key_), value = Utf16(name);
  DWORD size = 0;
  if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The size is in bytes: 8 bytes make 4 characters, plus one to spare.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;  // changed between the two reads
  }
  // The second read set size to the bytes it delivered, closing NUL included, which is then
  // stripped.
  text.resize(size / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return Utf8(text);
}

void WindowsPreferences::write(const std::string& name, const std::string& value) {
  HKEY opened = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, Utf16(key_).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
    return;
  }
  // The stored size must count the closing NUL: "abc" takes (3 + 1) * 2 = 8 bytes.
  const std::wstring text = Utf16(value);
  ::RegSetValueExW(opened, Utf16(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(opened);
}

}  // namespace tonkari
