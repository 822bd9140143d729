#pragma once
// The operating-system half of `Host` on POSIX systems: folders, processes
// (started as posix_spawn does, without copying the address space, and
// exec with an argument vector, never a shell; a tool run for
// RunAndWait is killed when the program dies) and no registry. The window
// half stays abstract for the Qt host and the scripted host.

#include <map>
#include <vector>

#include "host/host.h"
#include "host/host_folders.h"
#include "platform/interrupt_cleanup.h"

namespace tonkari {

class PosixHost : public Host {
 public:
  // `programFolder` is the folder of the running program (tests pass their own).
  explicit PosixHost(std::string programFolder);
  ~PosixHost() override;

  std::string programFolder() const override { return folders_.program(); }
  std::string currentFolder() const override { return folders_.current(); }
  bool setCurrentFolder(const std::string& folder) override { return folders_.setCurrent(folder); }
  StartResult startProgram(const Command& command) override;
  StartResult spawnProgram(const Command& command) override;
  bool isRunning(ProcessId pid) override;
  void waitForExit(ProcessId pid, std::chrono::milliseconds most) override;
  // Ends the process with the process group it leads.
  void endProcess(ProcessId pid) override;
  const Registry& registry() const override { return registry_; }

 private:
  void reapDetached();

  HostFolders folders_;
  NoRegistry registry_;
  // Programs started without waiting, reaped when they end.
  std::vector<ProcessId> detached_;
  // Programs run for RunAndWait until they are reaped, ended if we are interrupted.
  std::map<ProcessId, InterruptCleanup> waited_;
};

}  // namespace tonkari
