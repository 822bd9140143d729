// The window half of `Host` on Windows: message boxes, the open and save
// dialogs, the input box, the About box and the player dialog shown
// modally, yielding to the window system and the busy pointer. The
// operating-system half comes from the system host.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "host/system_host.h"
#include "host/windows_preferences.h"

namespace tonkari::win32 {

class Win32Host : public SystemHost {
 public:
  explicit Win32Host(std::string programFolder);

  // The main window: owner of dialogs and of the busy pointer.
  void setMainWindow(HWND window) { mainWindow_ = window; }
  // The main window's keyboard shortcuts, taken before its controls see a key.
  void setAccelerators(HACCEL accelerators) { accelerators_ = accelerators; }
  // Runs before pending messages are processed (at a yield or a message
  // box), so the window can show
  // the model's latest state.
  std::function<void()> beforeYield;
  // Yields less than this after messages were last processed (by a yield
  // or by the message loop) are skipped (tests set 0).
  std::chrono::milliseconds yieldInterval = kYieldInterval;
  // Ends the process on the spot; used when the end is asked while a step
  // runs (inside one of its yields), so the step does not go on behind the
  // closed window. Tests replace it.
  std::function<void()> endAtOnce;
  bool ending() const { return ending_; }
  bool busy() const { return busy_; }

  std::string inputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) override;
  // The MIDI file's open dialog asked to start in the program folder starts
  // instead in the folder the program was started from, where the user's
  // songs are. Other dialogs start where they ask.
  std::optional<FileChoice> openFileDialog(const FileDialogRequest& request) override;
  std::optional<FileChoice> saveFileDialog(const FileDialogRequest& request) override;
  // The About box and the player dialog, modal over the main window.
  void showModal(ModalForm& form) override;
  // Processes pending messages, unless messages were processed less than
  // `yieldInterval` ago.
  void yield() override;
  void setBusyPointer(bool busy) override;
  // Hides every window. Outside a step it ends the message loop and the
  // program ends through WinMain; inside a step it runs `endAtOnce`.
  void endProgram() override;
  // The user's settings, under HKEY_CURRENT_USER.
  Preferences& preferences() override { return preferences_; }

  // Takes one message to its window: the main window's shortcuts and the
  // keys of dialogs (Tab, Enter, Esc, mnemonics) first.
  void deliver(MSG& message);
  // The message loop of the program, until it ends; the exit code.
  int run();

 protected:
  void showMessage(const Message& message) override;
  // The window that owns a dialog shown now: the innermost dialog of the
  // program (the player dialog over the main window), else the main window.
  HWND owner() const;

 private:
  // Processes every pending message; a WM_QUIT is left for the message loop.
  void pump();

  HWND mainWindow_ = nullptr;
  HACCEL accelerators_ = nullptr;
  WindowsPreferences preferences_;
  std::string startFolder_;
  uint64_t lastYield_ = 0;  // GetTickCount64 of the last time messages were processed
  int yieldDepth_ = 0;      // yields in progress: a step is running
  bool ending_ = false;
  bool busy_ = false;
};

}  // namespace tonkari::win32
