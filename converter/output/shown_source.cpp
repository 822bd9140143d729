#include "output/shown_source.h"

#include <filesystem>
#include <system_error>

namespace tonkari {

namespace fs = std::filesystem;

std::string ShownSource::pathIn(const std::string& workFolder, const std::string& fileName) {
  const fs::path folder = fs::path(workFolder) / "shown";
  std::error_code error;
  fs::create_directory(folder, error);  // a folder that cannot be made fails the write that follows
  return (folder / fileName).string();
}

void ShownSource::replace(const std::string& path) {
  if (path != path_) discard();
  path_ = path;
}

void ShownSource::discard() {
  if (path_.empty()) return;
  std::error_code error;
  fs::remove(path_, error);
  fs::remove(fs::path(path_).parent_path(), error);  // removes only an empty folder
  path_.clear();
}

}  // namespace tonkari
