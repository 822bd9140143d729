/*
 * Looks at and changes processes and environment variables, through the Win32 API in one branch
 * and /proc and POSIX calls in the other. `ProcessEndsSoon` serves both and polls whichever
 * `ProcessEnded` was built.
 */
#include "testing/system.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>

#include "platform/text.h"
#else
#include <signal.h>

#include <cstdlib>
#include <fstream>
#endif

#include <chrono>
#include <thread>

namespace tonkari::testing {

#ifdef _WIN32
bool ProcessEnded(long pid) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
  if (!process) return true;
  // A timeout of 0 asks without waiting: the handle is signalled once the process has ended.
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

void KillProcess(long pid) {
  const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
  if (!process) return;
  ::TerminateProcess(process, 1);
  ::CloseHandle(process);
}

void SetEnvironment(const std::string& name, const std::string& value) {
  ::_wputenv_s(Utf16(name).c_str(), Utf16(value).c_str());
}

// An empty value removes the variable.
void UnsetEnvironment(const std::string& name) { ::_wputenv_s(Utf16(name).c_str(), L""); }
#else
bool ProcessEnded(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The name in parentheses may itself hold `)`, so the state letter is taken after the last one:
  // `7 (a) b) Z 1` gives `Z`.
  const std::size_t nameEnd = text.rfind(')');
  return text.empty() || (nameEnd != std::string::npos && text.substr(nameEnd + 2, 1) == "Z");
}

void KillProcess(long pid) { ::kill(static_cast<pid_t>(pid), SIGKILL); }

void SetEnvironment(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void UnsetEnvironment(const std::string& name) { ::unsetenv(name.c_str()); }
#endif

bool ProcessEndsSoon(long pid) {
  for (int pass = 0; pass < 500 && !ProcessEnded(pid); ++pass) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Asked once more, since the process may have ended during the last sleep.
  return ProcessEnded(pid);
}

}  // namespace tonkari::testing
