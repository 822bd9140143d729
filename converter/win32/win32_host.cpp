/*
 * Carries out the program's requests to the window system: it shows modal boxes and dialogs, keeps
 * messages flowing while a step runs, and ends the program. Messages reach their windows through
 * `deliver`, called from the main loop in `run` or from `pump` inside a yield. Both routes share
 * `lastYield_`, which spaces the yields out. `yieldDepth_` records that a step is still on the
 * stack, and `endProgram` picks its way out by it.
 */
#include "win32_host.h"

#include <windowsx.h>

#include <cstdio>
#include <cstdlib>

#include "about_box.h"
#include "app/about.h"
#include "app/form2.h"
#include "file_dialog.h"
#include "input_box.h"
#include "modal_dialog.h"
#include "player_dialog.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

// The atom of the system's dialog class, "#32770".
constexpr ULONG_PTR kDialogClassAtom = 0x8002;

UINT IconStyle(Icon icon) {
  switch (icon) {
    case Icon::Stop: return MB_ICONHAND;
    case Icon::Exclamation: return MB_ICONEXCLAMATION;
    case Icon::Information: return MB_ICONASTERISK;
    case Icon::None: break;
  }
  return 0;
}

bool IsDialog(HWND window) { return GetClassLongPtrW(window, GCW_ATOM) == kDialogClassAtom; }

std::string CurrentFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    // The call returns the length without the terminator when the path fits, else the size needed
    // with it. A path of 300 characters gives 301 for the first 260, then 300 in a buffer of 301,
    // which ends the loop. A failure returns 0 and so gives an empty string.
    if (length < folder.size()) {
      folder.resize(length);
      return Utf8(folder);
    }
    folder.resize(length);
  }
}

BOOL CALLBACK HideWindow(HWND window, LPARAM) {
  ShowWindow(window, SW_HIDE);
  return TRUE;
}

}  // namespace

Win32Host::Win32Host(std::string programFolder)
    : SystemHost(std::move(programFolder)), startFolder_(CurrentFolder()) {
  // Nothing is saved or asked: open files are closed by the system, programs
  // already started keep running.
  endAtOnce = [] {
    // `_Exit` flushes no streams and runs no destructors, so buffered output has to be written out
    // first.
    std::fflush(nullptr);
    std::_Exit(0);
  };
}

HWND Win32Host::owner() const {
  const HWND dialog = ModalDialog::Innermost();
  return dialog ? dialog : mainWindow_;
}

void Win32Host::showMessage(const Message& message) {
  // The box processes messages: the window shows the model's latest state first.
  if (beforeYield) beforeYield();
  MessageBoxW(owner(), Utf16(message.text).c_str(), Utf16(message.title).c_str(), MB_OK | IconStyle(message.icon));
}

std::string Win32Host::inputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  return AskText(owner(), prompt, title.empty() ? kAppTitle : title, defaultText).value_or(std::string());
}

std::optional<FileChoice> Win32Host::openFileDialog(const FileDialogRequest& request) {
  const bool midiFromProgramFolder = request.defaultExt == "mid" && request.initialFolder == programFolder();
  if (!midiFromProgramFolder) return RunFileDialog(owner(), request, FileDialogKind::Open);
  FileDialogRequest fromStartFolder = request;
  fromStartFolder.initialFolder = startFolder_;
  return RunFileDialog(owner(), fromStartFolder, FileDialogKind::Open);
}

std::optional<FileChoice> Win32Host::saveFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(owner(), request, FileDialogKind::Save);
}

void Win32Host::showModal(ModalForm& form) {
  if (auto* about = dynamic_cast<frmAbout*>(&form)) ShowAboutBox(*about, owner());
  else if (auto* player = dynamic_cast<Form2*>(&form)) ShowPlayerDialog(*player, owner());
}

void Win32Host::deliver(MSG& message) {
  // The events are processed now, and what this one starts counts from here.
  lastYield_ = GetTickCount64();
  // The wheel turns what lies under the pointer (the roll), not the control
  // that has the keyboard.
  if (message.message == WM_MOUSEWHEEL || message.message == WM_MOUSEHWHEEL) {
    // Wheel messages carry signed screen coordinates, negative on a monitor left of the primary
    // one. A window of another thread is not taken as the target.
    const HWND under = WindowFromPoint(POINT{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)});
    if (under && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId()) message.hwnd = under;
  }
  const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  // Shortcuts come before `IsDialogMessageW`, which could use up the key. The test on the root
  // keeps them from firing while the key belongs to a dialog.
  if (root && root == mainWindow_ && accelerators_ && TranslateAcceleratorW(mainWindow_, accelerators_, &message)) return;
  if (root && (root == mainWindow_ || IsDialog(root)) && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void Win32Host::pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The message loop of the program ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      // Going on would fetch the reposted quit again, without end.
      return;
    }
    deliver(message);
  }
}

void Win32Host::yield() {
  const uint64_t now = GetTickCount64();
  // With an interval of 50 ms and messages last processed at 1000, a yield at 1030 returns here
  // and one at 1050 goes on.
  if (now - lastYield_ < static_cast<uint64_t>(yieldInterval.count())) return;
  lastYield_ = now;
  if (beforeYield) beforeYield();
  // A count, not a flag: a delivered message may start a step that yields in turn.
  ++yieldDepth_;
  pump();
  --yieldDepth_;
}

void Win32Host::setBusyPointer(bool busy) {
  busy_ = busy;
  if (busy) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  } else {
    // The window under the pointer sets its own again.
    POINT at{};
    if (GetCursorPos(&at)) SetCursorPos(at.x, at.y);
  }
}

void Win32Host::endProgram() {
  if (ending_) return;
  ending_ = true;
  EnumThreadWindows(GetCurrentThreadId(), HideWindow, 0);
  if (yieldDepth_ > 0) endAtOnce();
  else PostQuitMessage(0);
}

int Win32Host::run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) deliver(message);
  return static_cast<int>(message.wParam);
}

}  // namespace tonkari::win32
