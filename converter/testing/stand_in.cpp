#include "testing/stand_in.h"

#include <fstream>

#include "host/command.h"
#include "platform/text.h"

namespace tonkari::testing {

namespace fs = std::filesystem;

void InstallStandIn(const fs::path& folder, const std::string& program, const std::string& script) {
  fs::path file = folder / Utf8Path(ProgramFileName(program));
  if (file.extension() == ".bat") {
    // Named by its whole path, so that a copy of the batch file elsewhere
    // still calls it (and it still finds its script).
    const fs::path called = fs::absolute(folder / (file.stem().wstring() + L"-stand-in.exe"));
    std::ofstream(file, std::ios::binary) << "@\"" << called.string() << "\" %*\r\n";
    file = called;
  }
  fs::copy_file(STAND_IN_TOOL, file, fs::copy_options::overwrite_existing);
  fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
  fs::path scriptFile = file;
  scriptFile.replace_extension(".script");
  std::ofstream(scriptFile, std::ios::binary) << script << "\n";
}

}  // namespace tonkari::testing
