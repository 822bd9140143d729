#pragma once
// A command line held as a program name and its arguments, and where the
// program is found.

#include <optional>
#include <string>
#include <vector>

namespace tonkari {

struct Command {
  std::string program;             // as written, e.g. "midinote.exe"
  std::vector<std::string> args;   // never split from a text

  // The command line: program and arguments joined by one space, unquoted,
  // e.g. "midinote.exe temp.mid temp.txt".
  std::string text() const;
};

// The file name a program name stands for off Windows: "X.exe" is X,
// "X.bat" is X.sh.
std::string PosixProgramName(const std::string& program);

// The file name a program name stands for on this system: the name itself
// on Windows, PosixProgramName elsewhere.
std::string ProgramFileName(const std::string& program);

// Full path of the program to start: a name holding a folder part ("/"; on
// Windows also "\" or a drive) is taken as a path (relative to `folder`);
// any other name is looked up in `folder` first, then on PATH. Nothing when
// no program file is found.
std::optional<std::string> ResolveProgram(const std::string& program, const std::string& folder);

}  // namespace tonkari
