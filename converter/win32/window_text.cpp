/*
 * Carries window texts across the system boundary, sizing each read by asking first.
 */
#include "window_text.h"

namespace tonkari::win32 {

std::string WindowText(HWND window) {
  // GetWindowTextW also writes a terminating null, hence the extra unit.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

void ShowText(HWND window, std::string_view text) {
  if (WindowText(window) != text) SetWindowTextW(window, Utf16(text).c_str());
}

}  // namespace tonkari::win32
