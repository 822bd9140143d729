// asm SOURCE OUTPUT: assembles SOURCE into the flat binary OUTPUT.
// On any fault it prints each one and leaves no OUTPUT behind. Includes are
// read from the assembler's own folder, where notes.h sits.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assembler.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tivar/file_write.h"

namespace {

std::filesystem::path OwnFolder(const std::string& argv0) {
  std::filesystem::path self = tonkari::ProgramFile();
  std::error_code error;
  if (self.empty()) self = std::filesystem::absolute(tonkari::Utf8Path(argv0), error);
  return self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  tonkari::UseBinaryStandardStreams();
  const std::vector<std::string> args = tonkari::Utf8Arguments(argc, argv);
  if (args.size() != 3) {
    std::fputs("Usage: asm <source> <output>\n", stdout);
    return 1;
  }
  const std::filesystem::path output = tonkari::Utf8Path(args[2]);
  std::error_code ignored;
  // A stale output must not pass for the result of this run.
  std::filesystem::remove(output, ignored);

  tasm::AssemblyResult result = tasm::AssembleFile(tonkari::Utf8Path(args[1]), OwnFolder(args[0]));
  for (const std::string& error : result.errors) std::fprintf(stderr, "ERROR: %s\n", error.c_str());
  if (!result.ok()) return 1;
  if (tivar::WriteFileReplacing(output, result.bytes) != tivar::WriteResult::kOk) {
    std::fprintf(stderr, "ERROR: cannot write %s\n", output.string().c_str());
    return 1;
  }
  return 0;
}
