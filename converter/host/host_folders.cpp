/*
 * Keeps the program folder and a current folder as stored text: setCurrent changes only current_,
 * while the process's own working folder is just read.
 */
#include "host/host_folders.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"

namespace tonkari {

HostFolders::HostFolders(std::string programFolder) : program_(std::move(programFolder)) {
  std::error_code ec;
  current_ = std::filesystem::current_path(ec).string();
  if (ec) current_ = program_;
}

bool HostFolders::setCurrent(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path path = Utf8Path(folder);
  if (!std::filesystem::is_directory(path, ec)) return false;
  current_ = std::filesystem::absolute(path, ec).string();
  return true;
}

std::string RunningProgramFolder() {
  const std::filesystem::path program = ProgramFile();
  std::error_code ec;
  // Without a known program file the working folder stands in; if that cannot be read either, the
  // result is empty.
  if (program.empty()) return std::filesystem::current_path(ec).string();
  return program.parent_path().string();
}

}  // namespace tonkari
