// win32_press "WINDOW TITLE" "BUTTON CAPTION" [SECONDS] [--select-all N]
// Finds the top-level window with this title and, in it, the enabled button
// with this caption ("&" marks are ignored), waiting up to SECONDS (10 by
// default) for both, and presses it. With --select-all N it first selects
// every entry of the window's N-th list box (from 1, in Tab order), as a
// user's click and Shift+click would. A test helper for a program running
// under wine: the press is posted, so a message box it opens never blocks
// the helper.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "window_text.h"

namespace {

std::wstring WithoutMnemonics(const std::wstring& text) {
  std::wstring plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

bool IsOfClass(HWND window, const wchar_t* name) {
  wchar_t kind[32] = {};
  GetClassNameW(window, kind, 32);
  return _wcsicmp(kind, name) == 0;
}

struct Children {
  std::vector<HWND> buttons, lists;
};

BOOL CALLBACK Collect(HWND child, LPARAM data) {
  auto& children = *reinterpret_cast<Children*>(data);
  if (IsOfClass(child, L"Button")) children.buttons.push_back(child);
  else if (IsOfClass(child, L"ListBox")) children.lists.push_back(child);
  return TRUE;
}

HWND ButtonWithCaption(const std::vector<HWND>& buttons, const std::wstring& caption) {
  for (HWND button : buttons) {
    if (!IsWindowEnabled(button) || !IsWindowVisible(button)) continue;
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(button, text.data(), static_cast<int>(text.size()))));
    if (WithoutMnemonics(text) == caption) return button;
  }
  return nullptr;
}

// Selects every entry of a list box and tells its window, as the list box
// itself does after the user's selection.
void SelectAll(HWND list) {
  SendMessageW(list, LB_SETSEL, TRUE, -1);
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

struct Options {
  std::wstring title, caption;
  double seconds = 10;
  int list = 0;  // 0: select nothing
};

bool ReadOptions(int argc, wchar_t** argv, Options& options) {
  if (argc < 3) return false;
  options.title = argv[1];
  options.caption = WithoutMnemonics(argv[2]);
  for (int i = 3; i < argc; ++i) {
    if (std::wcscmp(argv[i], L"--select-all") == 0 && i + 1 < argc) options.list = _wtoi(argv[++i]);
    else if (i == 3) options.seconds = std::wcstod(argv[i], nullptr);
    else return false;
  }
  return options.seconds >= 0 && options.list >= 0;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "win32_press: %s\n", message.c_str());
  return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fputs("usage: win32_press \"WINDOW TITLE\" \"BUTTON CAPTION\" [SECONDS] [--select-all N]\n", stderr);
    return 1;
  }
  const std::string title = tonkari::Utf8(options.title), caption = tonkari::Utf8(argv[2]);
  const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(options.seconds * 1000);
  HWND window = nullptr, button = nullptr;
  Children children;
  for (;;) {
    window = FindWindowW(nullptr, options.title.c_str());
    children = {};
    if (window) EnumChildWindows(window, Collect, reinterpret_cast<LPARAM>(&children));
    const bool listReady = options.list == 0 || (static_cast<int>(children.lists.size()) >= options.list &&
                                                 SendMessageW(children.lists[options.list - 1], LB_GETCOUNT, 0, 0) > 0);
    if (listReady && options.list > 0) {
      SelectAll(children.lists[options.list - 1]);
      options.list = 0;
      continue;  // the selection may enable the button
    }
    button = listReady ? ButtonWithCaption(children.buttons, options.caption) : nullptr;
    if (button || GetTickCount64() >= until) break;
    Sleep(100);
  }
  if (!window) return Fail("no window titled \"" + title + "\"");
  if (options.list > 0) return Fail("no list box " + std::to_string(options.list) + " with entries in \"" + title + "\"");
  if (!button) return Fail("no enabled button \"" + caption + "\" in \"" + title + "\"");
  PostMessageW(button, BM_CLICK, 0, 0);
  return 0;
}
