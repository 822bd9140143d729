// The input box: a prompt, a field holding the suggested text, OK and Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tonkari::win32 {

// Control ids of the box, for tests; OK is IDOK, Cancel IDCANCEL.
enum InputBoxControl : int { kInputPrompt = 500, kInputField };

// Shows the box over `owner`; the text entered, or nothing when cancelled.
std::optional<std::string> AskText(HWND owner, std::string_view prompt, std::string_view title,
                                   std::string_view suggestion);

}  // namespace tonkari::win32
