/*
 * Builds a command's text and finds the file to start: the written name is first mapped by
 * ProgramFileName, and the system's own native helpers then judge each candidate path.
 */
#include "host/command.h"

#include <filesystem>

#include "host/native.h"
#include "platform/text.h"

namespace tonkari {
namespace {

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string Command::text() const {
  std::string line = program;
  for (const auto& arg : args) line += " " + arg;
  return line;
}

std::string PosixProgramName(const std::string& program) {
  // "midinote.exe" gives "midinote"; the match is case-sensitive, so "X.EXE" stays as written.
  if (EndsWith(program, ".exe")) return program.substr(0, program.size() - 4);
  if (EndsWith(program, ".bat")) return program.substr(0, program.size() - 4) + ".sh";
  return program;
}

std::optional<std::string> ResolveProgram(const std::string& program, const std::string& folder) {
  namespace fs = std::filesystem;
  const std::string name = ProgramFileName(program);
  if (name.empty()) return std::nullopt;
  // Joining paths drops the left side when the right one is absolute, so an absolute name ignores
  // the folder.
  const fs::path local = Utf8Path(folder) / Utf8Path(name);
  if (native::IsProgramFile(local)) return local.string();
  if (native::HasFolderPart(name)) return std::nullopt;
  for (const fs::path& dir : native::SearchFolders()) {
    const fs::path candidate = dir / Utf8Path(name);
    if (native::IsProgramFile(candidate)) return candidate.string();
  }
  return std::nullopt;
}

}  // namespace tonkari
