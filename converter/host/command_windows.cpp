// Finding programs on Windows: names as written, any regular file.
#include <cstdlib>

#include "host/command.h"
#include "host/native.h"

namespace tonkari {

std::string ProgramFileName(const std::string& program) { return program; }

namespace native {

bool HasFolderPart(const std::string& name) { return name.find_first_of("/\\:") != std::string::npos; }

bool IsProgramFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::vector<std::filesystem::path> SearchFolders() {
  std::vector<std::filesystem::path> folders;
  const wchar_t* variable = ::_wgetenv(L"PATH");
  std::wstring_view dirs = variable ? variable : L"";
  while (!dirs.empty()) {
    const size_t semicolon = dirs.find(L';');
    std::wstring_view dir = dirs.substr(0, semicolon);
    // An entry may be written in quotes.
    if (dir.size() >= 2 && dir.front() == L'"' && dir.back() == L'"') dir = dir.substr(1, dir.size() - 2);
    if (!dir.empty()) folders.emplace_back(dir);
    if (semicolon == std::wstring_view::npos) break;
    dirs.remove_prefix(semicolon + 1);
  }
  return folders;
}

}  // namespace native
}  // namespace tonkari
