#include "host/command.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tonkari {
namespace {

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string Command::text() const {
  std::string line = program;
  for (const auto& arg : args) line += " " + arg;
  return line;
}

std::string PosixProgramName(const std::string& program) {
  if (EndsWith(program, ".exe")) return program.substr(0, program.size() - 4);
  if (EndsWith(program, ".bat")) return program.substr(0, program.size() - 4) + ".sh";
  return program;
}

std::optional<std::string> ResolveProgram(const std::string& program, const std::string& folder) {
  const std::string name = PosixProgramName(program);
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (IsExecutableFile(path)) return path.string();
    return std::nullopt;
  }
  const std::filesystem::path local = std::filesystem::path(folder) / name;
  if (IsExecutableFile(local)) return local.string();
  const char* path_env = std::getenv("PATH");
  std::string_view dirs = path_env ? path_env : "";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    if (!dir.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(dir) / name;
      if (IsExecutableFile(candidate)) return candidate.string();
    }
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace tonkari
