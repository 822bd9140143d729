// Test support for the console tools: run a built program and look at what it did.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/temporary_folder.h"

namespace tivar::testing {

struct ToolRun {
  int exit_code = -1;  // -1 when the program did not end normally
  std::string out;     // everything written to standard output
  std::string err;     // everything written to standard error
};

// Runs `program` with `args` (no shell involved) in the current folder
// `folder`. On Windows the arguments reach it as UTF-16, quoted for its
// command line parser.
ToolRun RunTool(const std::filesystem::path& program, const std::vector<std::string>& args,
                const std::filesystem::path& folder);

#ifndef _WIN32
// The same within `bytes` of address space, as `ulimit -v` sets it.
ToolRun RunToolWithAddressSpace(const std::filesystem::path& program, const std::vector<std::string>& args,
                                const std::filesystem::path& folder, std::uint64_t bytes);

// The same with standard output going to the file or device `output` (such
// as /dev/full) instead of being captured: `out` stays empty.
ToolRun RunToolWithOutputTo(const std::filesystem::path& program, const std::vector<std::string>& args,
                            const std::filesystem::path& folder, const std::filesystem::path& output);
#endif

// A test's own fresh folder (a TemporaryFolder, left alone by the handlers
// of the processes a test forks), removed with everything in it at the end
// of the scope; the test stops when it cannot be made.
class TempFolder {
 public:
  TempFolder();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  tonkari::TemporaryFolder folder_;
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tivar::testing
