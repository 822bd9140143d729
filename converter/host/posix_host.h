#pragma once
// The operating-system half of `Host` on POSIX systems: folders, processes
// (fork and exec with an argument vector, never a shell; a tool run for
// RunAndWait is killed when the program dies) and no registry. The window
// half stays abstract for the Qt host and the scripted host.

#include <vector>

#include "host/host.h"

namespace tonkari {

class PosixHost : public Host {
 public:
  // `programFolder` is the folder of the running program (tests pass their own).
  explicit PosixHost(std::string programFolder);
  ~PosixHost() override;

  std::string programFolder() const override { return programFolder_; }
  std::string currentFolder() const override { return currentFolder_; }
  bool setCurrentFolder(const std::string& folder) override;
  StartResult startProgram(const Command& command) override;
  StartResult spawnProgram(const Command& command) override;
  bool isRunning(ProcessId pid) override;
  void waitForExit(ProcessId pid, std::chrono::milliseconds most) override;
  const Registry& registry() const override { return registry_; }

 private:
  void reapDetached();

  std::string programFolder_;
  // Programs run in this folder; the process's own folder is left alone.
  std::string currentFolder_;
  NoRegistry registry_;
  // Programs started without waiting, reaped when they end.
  std::vector<ProcessId> detached_;
};

// Folder of the running executable.
std::string RunningProgramFolder();

// Ends a process started by `spawnProgram` at once, with the process group it
// leads if it made one of its own, and reaps it.
void EndProcess(ProcessId pid);

}  // namespace tonkari
