#include "host/windows_host.h"

#include <windows.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "host/error_capture.h"
#include "host/windows_support.h"
#include "platform/text.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;
using windows::UniqueHandle;

// How a started program is shown, and whether it ends with us.
enum class Kind { kWaited, kViewer };

// What CreateProcessW gets: the program file and the whole command line.
struct Launch {
  std::wstring application;
  std::wstring commandLine;
};

bool IsBatchFile(const fs::path& path) {
  std::wstring extension = path.extension().wstring();
  for (wchar_t& c : extension) c = static_cast<wchar_t>(::towlower(c));
  return extension == L".bat" || extension == L".cmd";
}

// The system's command interpreter, from the system folder, never from PATH
// or the current folder.
std::optional<fs::path> CommandInterpreter() {
  std::array<wchar_t, MAX_PATH + 1> folder{};
  const UINT length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  if (length == 0 || length >= folder.size()) return std::nullopt;
  return fs::path(std::wstring(folder.data(), length)) / L"cmd.exe";
}

// The program file and command line for `command`, or why there is none. A
// batch file runs through the command interpreter, which reads its command
// line by rules of its own: only a batch file without arguments (our
// build.bat) is started, its full path quoted.
std::optional<Launch> LaunchOf(const Command& command, const std::string& folder, std::string& error) {
  const std::optional<std::string> found = ResolveProgram(command.program, folder);
  if (!found) {
    error = "program not found: " + command.program;
    return std::nullopt;
  }
  const fs::path program = Utf8Path(*found);
  if (!IsBatchFile(program)) return Launch{program.wstring(), CommandLine(program, command.args)};
  const std::optional<fs::path> interpreter = CommandInterpreter();
  if (!command.args.empty() || !interpreter) {
    error = "cannot start " + command.program + ": " +
            (interpreter ? "a batch file is started without arguments" : "no command interpreter");
    return std::nullopt;
  }
  // With /s the interpreter drops the outer quotes and runs what is inside:
  // the quoted path, which may hold blanks.
  return Launch{interpreter->wstring(), L"cmd.exe /d /s /c \"\"" + program.wstring() + L"\"\""};
}

// Inheritable copies of the standard handles that a waited tool gets: the
// files of the active ErrorCapture, otherwise our own. Only these copies
// reach the tool, and they are closed once it started.
class ChildStreams {
 public:
  ChildStreams() {
    const HANDLE sources[] = {
        ::GetStdHandle(STD_INPUT_HANDLE),
        Captured(ErrorCapture::ActiveOutputDescriptor(), STD_OUTPUT_HANDLE),
        Captured(ErrorCapture::ActiveDescriptor(), STD_ERROR_HANDLE),
    };
    for (size_t i = 0; i < copies_.size(); ++i) {
      HANDLE copy = nullptr;
      if (sources[i] && sources[i] != INVALID_HANDLE_VALUE &&
          ::DuplicateHandle(::GetCurrentProcess(), sources[i], ::GetCurrentProcess(), &copy, 0, TRUE,
                            DUPLICATE_SAME_ACCESS)) {
        copies_[i].reset(copy);
        list_.push_back(copy);
      }
    }
  }

  HANDLE input() const { return copies_[0].get(); }
  HANDLE output() const { return copies_[1].get(); }
  HANDLE error() const { return copies_[2].get(); }
  std::vector<HANDLE>& list() { return list_; }

 private:
  static HANDLE Captured(std::intptr_t capture, DWORD standard) {
    return capture != -1 ? reinterpret_cast<HANDLE>(capture) : ::GetStdHandle(standard);
  }

  std::array<UniqueHandle, 3> copies_;
  std::vector<HANDLE> list_;
};

// A thread attribute list naming the handles a new process inherits.
class InheritList {
 public:
  explicit InheritList(std::vector<HANDLE>& handles) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_ = std::make_unique<char[]>(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    list_ = list;
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                     handles.size() * sizeof(HANDLE), nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~InheritList() {
    if (list_) ::DeleteProcThreadAttributeList(list_);
  }
  InheritList(const InheritList&) = delete;
  InheritList& operator=(const InheritList&) = delete;

  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::unique_ptr<char[]> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// A job that ends every process in it when its last handle closes.
UniqueHandle KillingJob() {
  UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
  if (!job) return job;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!::SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) job.reset();
  return job;
}

struct Started {
  DWORD pid = 0;
  UniqueHandle process;
  UniqueHandle job;
};

// Starts `command` in `folder`: a waited tool minimized without the focus,
// with our standard handles (or the captured ones) and in a job of its own;
// the viewer in a normal window with the focus, inheriting nothing.
std::optional<Started> Start(const Command& command, const std::string& folder, Kind kind, std::string& error) {
  std::optional<Launch> launch = LaunchOf(command, folder, error);
  if (!launch) return std::nullopt;

  STARTUPINFOEXW info{};
  info.StartupInfo.cb = sizeof info.StartupInfo;
  info.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
  info.StartupInfo.wShowWindow = kind == Kind::kWaited ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL;
  DWORD flags = 0;
  std::optional<ChildStreams> streams;
  std::optional<InheritList> inherit;
  UniqueHandle job;
  if (kind == Kind::kWaited) {
    streams.emplace();
    if (!streams->list().empty()) {
      inherit.emplace(streams->list());
      if (!inherit->get()) {
        error = "cannot start " + command.program + ": " + windows::ErrorText(::GetLastError());
        return std::nullopt;
      }
      info.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
      info.StartupInfo.hStdInput = streams->input();
      info.StartupInfo.hStdOutput = streams->output();
      info.StartupInfo.hStdError = streams->error();
      info.lpAttributeList = inherit->get();
      info.StartupInfo.cb = sizeof info;
      flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
    // Suspended until it is in its job, so that nothing it starts escapes.
    job = KillingJob();
    flags |= CREATE_SUSPENDED;
  }
  const std::wstring directory = Utf8Path(folder).wstring();
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(launch->application.c_str(), launch->commandLine.data(), nullptr, nullptr,
                        inherit.has_value() ? TRUE : FALSE, flags, nullptr, directory.c_str(), &info.StartupInfo,
                        &process)) {
    error = "cannot start " + command.program + ": " + windows::ErrorText(::GetLastError());
    return std::nullopt;
  }
  Started started{process.dwProcessId, UniqueHandle(process.hProcess), {}};
  const UniqueHandle thread(process.hThread);
  if (kind == Kind::kWaited) {
    // A tool outside a job (none could be made, or ours forbids it) still
    // runs; it only does not end with us.
    if (job && ::AssignProcessToJobObject(job.get(), process.hProcess)) started.job = std::move(job);
    ::ResumeThread(process.hThread);
  }
  return started;
}

}  // namespace

WindowsHost::WindowsHost(std::string programFolder) : folders_(std::move(programFolder)) {}

WindowsHost::~WindowsHost() {
  while (!children_.empty()) reap(children_.begin()->first);
}

StartResult WindowsHost::startProgram(const Command& command) {
  std::string error;
  const std::optional<Started> started = Start(command, folders_.current(), Kind::kViewer, error);
  if (!started) return {false, 0, error};
  return {true, static_cast<ProcessId>(started->pid), {}};
}

StartResult WindowsHost::spawnProgram(const Command& command) {
  std::string error;
  std::optional<Started> started = Start(command, folders_.current(), Kind::kWaited, error);
  if (!started) return {false, 0, error};
  const auto pid = static_cast<ProcessId>(started->pid);
  children_[pid] = Child{started->process.release(), started->job.release()};
  return {true, pid, {}};
}

bool WindowsHost::isRunning(ProcessId pid) {
  const auto child = children_.find(pid);
  if (child == children_.end()) return false;
  if (::WaitForSingleObject(child->second.process, 0) == WAIT_TIMEOUT) return true;
  reap(pid);
  return false;
}

void WindowsHost::waitForExit(ProcessId pid, std::chrono::milliseconds most) {
  const auto child = children_.find(pid);
  if (child == children_.end()) return;
  ::WaitForSingleObject(child->second.process, static_cast<DWORD>(most.count()));
}

void WindowsHost::endProcess(ProcessId pid) {
  const auto child = children_.find(pid);
  if (child == children_.end()) return;
  // The job holds the tool and whatever it started.
  if (child->second.job) ::TerminateJobObject(child->second.job, 1);
  ::TerminateProcess(child->second.process, 1);
  ::WaitForSingleObject(child->second.process, INFINITE);
  reap(pid);
}

void WindowsHost::reap(ProcessId pid) {
  const auto child = children_.find(pid);
  if (child == children_.end()) return;
  ::CloseHandle(child->second.process);
  if (child->second.job) ::CloseHandle(child->second.job);
  children_.erase(child);
}

}  // namespace tonkari
