// tonkari-convert: the converter without a window.
#include <string>
#include <vector>

#include "cli/convert_command_line.h"
#include "cli/subcommands.h"
#include "host/host_folders.h"
#include "platform/files.h"
#include "platform/interrupt_cleanup.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  // Sources, listings and messages go out byte for byte on every system.
  tonkari::UseBinaryStandardStreams();
  // An interrupted run leaves no side file, work folder or tool behind.
  tonkari::CleanUpOnInterrupt();
  const std::vector<std::string> all = tonkari::Utf8Arguments(argc, argv);
  std::vector<std::string> args(all.begin() + (all.empty() ? 0 : 1), all.end());
  const std::string programFolder = tonkari::RunningProgramFolder();
  if (!args.empty()) {
    for (const tonkari::Subcommand& subcommand : tonkari::Subcommands()) {
      if (args.front() == subcommand.name) return subcommand.run({args.begin() + 1, args.end()}, programFolder);
    }
  }
  return tonkari::RunConvertCommandLine(args);
}
