// tonkari-convert: the converter without a window.
#include <string>
#include <vector>

#include "cli/convert_command_line.h"
#include "cli/subcommands.h"
#include "host/host_folders.h"
#include "platform/files.h"
#include "platform/freed_memory.h"
#include "platform/interrupt_cleanup.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  // A run frees its large tables between stages and makes new ones, which
  // take the memory freed (from 1 MiB a block keeps its own mapping, so that
  // a 1M-note song's peak does not grow): on the 100,000-note file a fifth
  // fewer page faults (3,900 to 3,180 at division 1) and about 1 ms less; at
  // 1M notes 7 % more faults, the same time and peak.
  tonkari::KeepFreedMemory(1 << 20, 32 << 20);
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
