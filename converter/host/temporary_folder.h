// A private folder for one run's work files, removed with everything in it
// when the run ends (or is interrupted), so that runs in parallel never share
// a file.
#pragma once

#include <string>

#include "platform/interrupt_cleanup.h"

namespace tonkari {

class TemporaryFolder {
 public:
  // Makes a new folder "<prefix>XXXXXX" in the system's folder for
  // temporary files; check `made()`.
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  InterruptCleanup cleanup_;  // the folder goes if we are interrupted
};

}  // namespace tonkari
