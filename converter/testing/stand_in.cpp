#include "testing/stand_in.h"

#include <fstream>

#include "host/command.h"
#include "platform/text.h"

namespace tonkari::testing {

namespace fs = std::filesystem;

void InstallStandIn(const fs::path& folder, const std::string& program, const std::string& script) {
  fs::path file = folder / Utf8Path(ProgramFileName(program));
  if (file.extension() == ".bat") {
    const fs::path called = folder / (file.stem().wstring() + L"-stand-in.exe");
    std::ofstream(file, std::ios::binary) << "@\"%~dp0" << called.filename().string() << "\" %*\r\n";
    file = called;
  }
  fs::copy_file(STAND_IN_TOOL, file, fs::copy_options::overwrite_existing);
  fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
  fs::path scriptFile = file;
  scriptFile.replace_extension(".script");
  std::ofstream(scriptFile, std::ios::binary) << script << "\n";
}

}  // namespace tonkari::testing
