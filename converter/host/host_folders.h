// The program folder and the current folder of a host, shared by the
// operating-system hosts: programs run in the current folder, while the
// process's own folder is left alone.
#pragma once

#include <string>

namespace tonkari {

class HostFolders {
 public:
  // Starts in the process's current folder (the program folder when that
  // folder is gone).
  explicit HostFolders(std::string programFolder);

  const std::string& program() const { return program_; }
  const std::string& current() const { return current_; }
  // Makes `folder` current, as an absolute path; false when it does not exist.
  bool setCurrent(const std::string& folder);

 private:
  std::string program_;
  std::string current_;
};

// Folder of the running executable.
std::string RunningProgramFolder();

}  // namespace tonkari
