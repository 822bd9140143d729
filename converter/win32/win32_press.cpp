// win32_press "WINDOW TITLE" "BUTTON CAPTION" [SECONDS]
// Finds the top-level window with this title and, in it, the enabled button
// with this caption ("&" marks are ignored), waiting up to SECONDS (10 by
// default) for both, and presses it. A test helper for a program running
// under wine: the press is posted, so a message box it opens never blocks
// the helper.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "window_text.h"

namespace {

std::wstring WithoutMnemonics(std::wstring text) {
  std::wstring plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

struct Search {
  std::wstring caption;
  HWND found = nullptr;
};

BOOL CALLBACK FindButton(HWND child, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  wchar_t kind[16] = {};
  GetClassNameW(child, kind, 16);
  if (_wcsicmp(kind, L"Button") != 0 || !IsWindowEnabled(child) || !IsWindowVisible(child)) return TRUE;
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
  if (WithoutMnemonics(text) != search.caption) return TRUE;
  search.found = child;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs("usage: win32_press \"WINDOW TITLE\" \"BUTTON CAPTION\" [SECONDS]\n", stderr);
    return 1;
  }
  const double seconds = argc == 4 ? std::wcstod(argv[3], nullptr) : 10;
  const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
  Search search{WithoutMnemonics(argv[2])};
  HWND window = nullptr;
  for (;;) {
    window = FindWindowW(nullptr, argv[1]);
    if (window) EnumChildWindows(window, FindButton, reinterpret_cast<LPARAM>(&search));
    if (search.found || GetTickCount64() >= until) break;
    Sleep(100);
  }
  if (!search.found) {
    const std::string title = tonkari::Utf8(argv[1]), caption = tonkari::Utf8(argv[2]);
    if (!window) std::fprintf(stderr, "win32_press: no window titled \"%s\"\n", title.c_str());
    else std::fprintf(stderr, "win32_press: no enabled button \"%s\" in \"%s\"\n", caption.c_str(), title.c_str());
    return 1;
  }
  PostMessageW(search.found, BM_CLICK, 0, 0);
  return 0;
}
