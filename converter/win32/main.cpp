// tonkari-converter: the window program. It shows the main window; a MIDI
// file named on its command line (as "Open with" names it) opens at start.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>

#include "app/form1.h"
#include "main_window.h"
#include "win32_host.h"
#include "window_text.h"

namespace {

// The file named on the command line, as a full path; empty when none.
std::string FileToOpen() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::wstring file = arguments && count >= 2 ? arguments[1] : L"";
  LocalFree(arguments);
  if (file.empty()) return {};
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(file, error);
  return tonkari::Utf8(error ? file : full.wstring());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  tonkari::win32::Win32Host host(tonkari::RunningProgramFolder());
  tonkari::Form1 form(host);
  tonkari::win32::MainWindow window(form, host);
  // A window that closed maximised opens so, unless it is started minimised.
  const bool normal = show == SW_SHOWNORMAL || show == SW_SHOWDEFAULT || show == SW_SHOW;
  ShowWindow(window.window(), window.startsMaximized() && normal ? SW_SHOWMAXIMIZED : show);
  UpdateWindow(window.window());
  if (const std::string file = FileToOpen(); !file.empty()) window.openAtStart(file);
  return host.run();
}
