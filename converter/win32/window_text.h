// Texts of windows and controls: UTF-8 inside the program, UTF-16 at every
// call of the system (Utf16 and Utf8 of platform/text.h).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/text.h"

namespace tonkari::win32 {

// The text of a window or control, as UTF-8.
std::string WindowText(HWND window);
// Sets the text of a window or control unless it already shows it (so the
// cursor of an edit field being typed in stays where it is).
void ShowText(HWND window, std::string_view text);

}  // namespace tonkari::win32
