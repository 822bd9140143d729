#include "host/posix_host.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

// How a started program's standard input and output are connected.
enum class Streams { kInherited, kDetached };

StartResult Spawn(const Command& command, const std::string& folder, Streams streams) {
  const auto path = ResolveProgram(command.program, folder);
  if (!path) return {false, 0, "program not found: " + command.program};
  std::vector<std::string> argv_text{command.program};
  argv_text.insert(argv_text.end(), command.args.begin(), command.args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  if (streams == Streams::kDetached) {
    // A program that outlives the command (the viewer) must not hold on to
    // our standard output, or a pipeline reading it would wait for the viewer.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  } else if (const int errors = ErrorCapture::ActiveDescriptor(); errors >= 0) {
    posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
  }
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path->c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return {false, 0, "cannot start " + command.program + ": " + std::strerror(rc)};
  return {true, pid, {}};
}

}  // namespace

PosixHost::PosixHost(std::string programFolder) : programFolder_(std::move(programFolder)) {
  std::error_code ec;
  currentFolder_ = std::filesystem::current_path(ec).string();
  if (ec) currentFolder_ = programFolder_;  // the process's folder is gone
}

PosixHost::~PosixHost() { reapDetached(); }

bool PosixHost::setCurrentFolder(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  currentFolder_ = std::filesystem::absolute(folder, ec).string();
  return true;
}

StartResult PosixHost::startProgram(const Command& command) {
  reapDetached();
  StartResult result = Spawn(command, currentFolder_, Streams::kDetached);
  if (result.started) detached_.push_back(result.pid);
  return result;
}

StartResult PosixHost::spawnProgram(const Command& command) {
  reapDetached();
  return Spawn(command, currentFolder_, Streams::kInherited);
}

bool PosixHost::isRunning(ProcessId pid) {
  int status = 0;
  const pid_t rc = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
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

void EndProcess(ProcessId id) {
  const auto pid = static_cast<pid_t>(id);
  // A child that leads its own group may have started helpers in it; a child
  // in our group is ended alone.
  if (::getpgid(pid) == pid) ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

std::string RunningProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec).string();
  return exe.parent_path().string();
}

}  // namespace tonkari
