// tonkari-convert: the converter without a window.
#include <string>
#include <vector>

#include "cli/convert_command_line.h"
#include "cli/subcommands.h"
#include "host/posix_host.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string programFolder = tonkari::RunningProgramFolder();
  if (!args.empty()) {
    for (const tonkari::Subcommand& subcommand : tonkari::Subcommands()) {
      if (args.front() == subcommand.name) return subcommand.run({args.begin() + 1, args.end()}, programFolder);
    }
  }
  return tonkari::RunConvertCommandLine(args, programFolder);
}
