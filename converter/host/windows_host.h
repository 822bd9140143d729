#pragma once
// The operating-system half of `Host` on Windows: folders, processes
// (CreateProcessW with a command line quoted from the argument list, never
// a shell; a tool run for RunAndWait sits in a job object that ends it with
// the program) and the system registry. The window half stays abstract for
// the Win32 window and the scripted host.

#include <map>

#include "host/host.h"
#include "host/host_folders.h"
#include "host/windows_registry.h"

namespace tonkari {

class WindowsHost : public Host {
 public:
  // `programFolder` is the folder of the running program (tests pass their own).
  explicit WindowsHost(std::string programFolder);
  // Ends the tools still running for RunAndWait.
  ~WindowsHost() override;
  WindowsHost(const WindowsHost&) = delete;
  WindowsHost& operator=(const WindowsHost&) = delete;

  std::string programFolder() const override { return folders_.program(); }
  std::string currentFolder() const override { return folders_.current(); }
  bool setCurrentFolder(const std::string& folder) override { return folders_.setCurrent(folder); }
  StartResult startProgram(const Command& command) override;
  StartResult spawnProgram(const Command& command) override;
  bool isRunning(ProcessId pid) override;
  void waitForExit(ProcessId pid, std::chrono::milliseconds most) override;
  void endProcess(ProcessId pid) override;
  const Registry& registry() const override { return registry_; }

 private:
  // A program run for RunAndWait: its process and its job (HANDLEs), closed
  // when it is reaped.
  struct Child {
    void* process = nullptr;
    void* job = nullptr;
  };
  // Closes the handles of a program that ended. Closing its job ends what
  // it started and left running.
  void reap(ProcessId pid);

  HostFolders folders_;
  WindowsRegistry registry_;
  std::map<ProcessId, Child> children_;
};

}  // namespace tonkari
