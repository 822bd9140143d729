// tonkari-convert: the converter without a window.
#include <string>
#include <vector>
// __GLIBC__ comes with the standard headers.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/convert_command_line.h"
#include "cli/subcommands.h"
#include "host/host_folders.h"
#include "platform/files.h"
#include "platform/interrupt_cleanup.h"
#include "platform/text.h"

namespace {

// A run frees its large tables between stages and makes new ones: glibc's
// allocator would give the memory back to the system and fault it in
// afresh. Kept and used again instead (from 1 MiB a block still has its own
// mapping, so that a 1M-note song's peak does not grow): on the 100,000-note
// file a fifth fewer page faults (3,900 to 3,180 at division 1) and about
// 1 ms less; at 1M notes 7 % more faults, the same time and peak.
void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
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
