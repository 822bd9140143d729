// Finding programs on POSIX systems: "X.exe" is X and "X.bat" is X.sh,
// executable files only.
#include <unistd.h>

#include <cstdlib>

#include "host/command.h"
#include "host/native.h"

namespace tonkari {

std::string ProgramFileName(const std::string& program) { return PosixProgramName(program); }

namespace native {

bool HasFolderPart(const std::string& name) { return name.find('/') != std::string::npos; }

bool IsProgramFile(const std::filesystem::path& path) {
  std::error_code ec;
  // Folders can pass the X_OK test too, so the file must also be a regular one. With the error
  // code, a path that cannot be queried gives false instead of throwing.
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::filesystem::path> SearchFolders() {
  std::vector<std::filesystem::path> folders;
  const char* variable = std::getenv("PATH");
  std::string_view dirs = variable ? variable : "";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    // Empty entries are skipped: "/bin::/usr/bin" gives two folders. For the last entry `colon` is
    // npos, and substr then takes all that is left.
    if (const std::string_view dir = dirs.substr(0, colon); !dir.empty()) folders.emplace_back(dir);
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return folders;
}

}  // namespace native
}  // namespace tonkari
