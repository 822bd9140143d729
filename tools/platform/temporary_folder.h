// A private folder for one run's work files, removed with everything in it
// when the run ends (or is interrupted), so that runs in parallel never
// share a file. The programs and the tests all make their folders with it.
#pragma once

#include <filesystem>
#include <string>

#include "platform/interrupt_cleanup.h"

namespace tonkari {

class TemporaryFolder {
 public:
  // Whether an interrupted program removes the folder too
  // (interrupt_cleanup.h). A test leaves it to its own end: the processes
  // it forks would take the folder with their leftovers.
  enum class OnInterrupt { kRemove, kLeave };

  // Makes a new folder "<prefix>" followed by six characters of its own in
  // the system's folder for temporary files, open to this user only where
  // the system allows it; check `made()`.
  explicit TemporaryFolder(const std::string& prefix, OnInterrupt onInterrupt = OnInterrupt::kRemove);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool made() const { return !path_.empty(); }
  // The folder's path as UTF-8 text.
  const std::string& path() const { return path_; }

 private:
  // The system's part: a new folder in `base` named as the constructor
  // says; empty on failure.
  static std::string MakeUnique(const std::filesystem::path& base, const std::string& prefix);

  std::string path_;
  InterruptCleanup cleanup_;  // the folder goes if we are interrupted
};

}  // namespace tonkari
