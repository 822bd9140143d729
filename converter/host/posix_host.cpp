#include "host/posix_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/error_capture.h"

extern char** environ;

namespace tonkari {
namespace {

// How a started program's standard input and output are connected, and
// whether it ends with us.
enum class Streams { kInherited, kDetached };

// Everything the child needs before exec, made beforehand: the child shares
// our memory until then, so it makes only async-signal-safe calls and
// writes nothing of ours.
struct ChildSetup {
  const char* path;
  char* const* argv;
  const char* folder;
  Streams streams;
  const InterruptsHeld* held;  // what the child lets through again
  int errors;  // descriptor for standard error, or -1
  int output;  // descriptor for standard output, or -1
  pid_t parent;
  int report;  // close-on-exec pipe: the errno of a failed start
};

[[noreturn]] void FailStart(int report) {
  const int error = errno;
  while (::write(report, &error, sizeof error) < 0 && errno == EINTR) {
  }
  ::_exit(127);
}

// Connects `fd` to `target`, or opens /dev/null there when `fd` is -1.
bool Connect(int fd, int target, int nullFlags) {
  if (fd >= 0) return ::dup2(fd, target) >= 0;
  const int null = ::open("/dev/null", nullFlags);
  if (null < 0) return false;
  if (null == target) return true;
  const bool connected = ::dup2(null, target) >= 0;
  ::close(null);
  return connected;
}

// Our signal handlers must not run in the child, which shares our memory:
// each signal that has one is set back to its default before the child
// lets signals through (exec would reset them anyway).
void DefaultHandlersInChild() {
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_IGN || action.sa_handler == SIG_DFL) continue;
    action.sa_handler = SIG_DFL;
    action.sa_flags = 0;
    ::sigaction(signal, &action, nullptr);
  }
}

[[noreturn]] void RunChild(const ChildSetup& setup) {
  DefaultHandlersInChild();
  setup.held->letThroughInChild();
  if (setup.streams == Streams::kInherited) {
    // A tool we wait for must not outlive us when we are killed. The signal
    // comes when the thread that forked ends: the window's and the command
    // line's only thread. A parent already gone before this took hold shows
    // as a new parent.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != setup.parent) ::_exit(127);
    // It leads a process group of its own, so that ending it at a time limit
    // ends what it started in the background too. Outside the terminal's
    // foreground group it must not read the terminal, or it would stop.
    ::setpgid(0, 0);
    if (!Connect(-1, STDIN_FILENO, O_RDONLY)) FailStart(setup.report);
  }
  if (::chdir(setup.folder) != 0) FailStart(setup.report);
  if (setup.streams == Streams::kDetached) {
    // A program that outlives the command (the viewer) must not hold on to
    // our standard output, or a pipeline reading it would wait for the viewer.
    if (!Connect(-1, STDIN_FILENO, O_RDONLY) || !Connect(-1, STDOUT_FILENO, O_WRONLY)) FailStart(setup.report);
  } else {
    if (setup.errors >= 0 && !Connect(setup.errors, STDERR_FILENO, 0)) FailStart(setup.report);
    if (setup.output >= 0 && !Connect(setup.output, STDOUT_FILENO, 0)) FailStart(setup.report);
  }
  ::execve(setup.path, setup.argv, environ);
  FailStart(setup.report);
}

// Starts the child the way posix_spawn does, without copying our address
// space (a window's takes a millisecond and more to copy, and as long again
// to drop at exec): vfork, where the child runs in our memory while we wait,
// until its exec or its failure. posix_spawn itself cannot be used: it
// cannot make a tool die with us (PR_SET_PDEATHSIG). Every signal is held
// meanwhile, so that none reaches the child before its handlers are reset.
pid_t StartChild(const ChildSetup& setup) {
  sigset_t all, before;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  const pid_t pid = ::vfork();
  if (pid == 0) RunChild(setup);
  const int error = errno;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = error;
  return pid;
}

// The errno the child reported through the pipe, or 0 once exec closed it.
int StartError(int report) {
  int error = 0;
  ssize_t got = 0;
  while ((got = ::read(report, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// `held` lasts until the caller has registered the child.
StartResult Spawn(const Command& command, const std::string& folder, Streams streams, const InterruptsHeld& held) {
  const auto path = ResolveProgram(command.program, folder);
  if (!path) return {false, 0, "program not found: " + command.program};
  std::vector<std::string> argv_text{command.program};
  argv_text.insert(argv_text.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    return {false, 0, "cannot start " + command.program + ": " + std::strerror(errno)};
  }
  const ChildSetup setup{path->c_str(),
                         argv.data(),
                         folder.c_str(),
                         streams,
                         &held,
                         static_cast<int>(ErrorCapture::ActiveDescriptor()),
                         static_cast<int>(ErrorCapture::ActiveOutputDescriptor()),
                         ::getpid(),
                         report[1]};
  // When it returns, the child has its own process group (it made it
  // before its exec) or has failed.
  const pid_t pid = StartChild(setup);
  const int startError = errno;
  ::close(report[1]);
  const int error = pid < 0 ? startError : StartError(report[0]);
  ::close(report[0]);
  if (error != 0) {
    if (pid > 0) {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    return {false, 0, "cannot start " + command.program + ": " + std::strerror(error)};
  }
  return {true, pid, {}};
}

}  // namespace

PosixHost::PosixHost(std::string programFolder) : folders_(std::move(programFolder)) {}

PosixHost::~PosixHost() { reapDetached(); }

StartResult PosixHost::startProgram(const Command& command) {
  reapDetached();
  const InterruptsHeld held;
  StartResult result = Spawn(command, folders_.current(), Streams::kDetached, held);
  if (result.started) detached_.push_back(result.pid);
  return result;
}

StartResult PosixHost::spawnProgram(const Command& command) {
  reapDetached();
  // Until the child is registered, an interrupt waits: its handler must end it.
  const InterruptsHeld held;
  StartResult result = Spawn(command, folders_.current(), Streams::kInherited, held);
  if (result.started) waited_.insert_or_assign(result.pid, InterruptCleanup(result.pid));
  return result;
}

bool PosixHost::isRunning(ProcessId pid) {
  int status = 0;
  const pid_t rc = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  if (rc != 0) waited_.erase(pid);
  return rc == 0;  // 0: still running; the pid: ended and reaped; -1: not ours
}

void PosixHost::waitForExit(ProcessId pid, std::chrono::milliseconds most) {
  // A pidfd becomes readable when the process ends, so the wait stops then
  // instead of sleeping out the whole interval.
  const int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (fd < 0) {
    if (errno == ESRCH) return;  // already ended and reaped
    Host::waitForExit(pid, most);  // no pidfd on this kernel
    return;
  }
  pollfd entry{fd, POLLIN, 0};
  poll(&entry, 1, static_cast<int>(most.count()));
  close(fd);
}

void PosixHost::reapDetached() {
  std::erase_if(detached_, [](ProcessId pid) {
    int status = 0;
    return waitpid(static_cast<pid_t>(pid), &status, WNOHANG) != 0;
  });
}

void PosixHost::endProcess(ProcessId id) {
  const auto pid = static_cast<pid_t>(id);
  // It leads its own group, where it may have started helpers.
  if (::getpgid(pid) == pid) ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  waited_.erase(id);
}

}  // namespace tonkari
