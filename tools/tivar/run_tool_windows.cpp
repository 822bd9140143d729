/*
 * Runs a program with CreateProcessW and collects its exit code and output. RunTool opens two
 * capture files as inheritable handles, RunAndWait passes them on as the program's streams and
 * waits without a time limit, and the files are read once the program has ended. Failures to open
 * a file or to start the program are thrown as std::runtime_error.
 */
#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/text.h"
#include "tivar/run_tool.h"

namespace tivar::testing {
namespace fs = std::filesystem;
namespace {

// A handle the started program inherits, closed at the end of the scope.
class InheritedHandle {
 public:
  InheritedHandle(const fs::path& path, DWORD access, DWORD disposition) {
    // The TRUE makes the handle inheritable; the program gets it only because CreateProcessW is
    // also told to inherit handles.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    handle_ = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  }
  ~InheritedHandle() { ::CloseHandle(handle_); }
  // A copy would close the same handle twice.
  InheritedHandle(const InheritedHandle&) = delete;
  InheritedHandle& operator=(const InheritedHandle&) = delete;

  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// Starts the program with its streams on the given handles; its exit code.
DWORD RunAndWait(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
                 const InheritedHandle& out, const InheritedHandle& err) {
  // Standard input is the null device, so a program that reads it meets the end at once instead of
  // waiting for the console.
  const InheritedHandle in(L"NUL", GENERIC_READ, OPEN_EXISTING);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag the three stream handles below are ignored.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = err.get();
  // Kept in a variable of its own because CreateProcessW may write into the command line buffer.
  std::wstring command_line = tonkari::CommandLine(program, args);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
    throw std::runtime_error("cannot start " + program.string() + ": error " + std::to_string(::GetLastError()));
  }
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  if (!ended) throw std::runtime_error("no exit code from " + program.string());
  return code;
}

}  // namespace

ToolRun RunTool(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder) {
  const TempFolder captures;
  ToolRun run;
  {
    // The block ends the life of both handles, so the capture files are closed on this side before
    // they are read.
    const InheritedHandle out(captures / "out", GENERIC_WRITE, CREATE_ALWAYS);
    const InheritedHandle err(captures / "err", GENERIC_WRITE, CREATE_ALWAYS);
    run.exit_code = static_cast<int>(RunAndWait(program, args, folder, out, err));
  }
  run.out = ReadFile(captures / "out");
  run.err = ReadFile(captures / "err");
  return run;
}

}  // namespace tivar::testing
