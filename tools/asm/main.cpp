// asm SOURCE OUTPUT: assembles SOURCE into the flat binary OUTPUT.
// On any fault it prints each one and leaves no OUTPUT behind. Includes are
// read from the assembler's own folder, where notes.h sits.
#include <cstdio>
#include <filesystem>

#include "assembler.h"
#include "tivar/file_write.h"

namespace {

std::filesystem::path OwnFolder(const char* argv0) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::absolute(argv0, error) : self).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage: asm <source> <output>\n", stdout);
    return 1;
  }
  const std::filesystem::path output = argv[2];
  std::error_code ignored;
  // A stale output must not pass for the result of this run.
  std::filesystem::remove(output, ignored);

  tasm::AssemblyResult result = tasm::AssembleFile(argv[1], OwnFolder(argv[0]));
  for (const std::string& error : result.errors) std::fprintf(stderr, "ERROR: %s\n", error.c_str());
  if (!result.ok()) return 1;
  if (tivar::WriteFileReplacing(output, result.bytes) != tivar::WriteResult::kOk) {
    std::fprintf(stderr, "ERROR: cannot write %s\n", output.string().c_str());
    return 1;
  }
  return 0;
}
