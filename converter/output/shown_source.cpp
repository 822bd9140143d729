#include "output/shown_source.h"

#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace tonkari {

namespace fs = std::filesystem;

std::string ShownSource::pathIn(const std::string& workFolder, const std::string& fileName) {
  const fs::path folder = Utf8Path(workFolder) / "shown";
  std::error_code error;
  fs::create_directory(folder, error);  // a folder that cannot be made fails the write that follows
  return (folder / Utf8Path(fileName)).string();
}

void ShownSource::replace(const std::string& path) {
  if (path != path_) discard();
  path_ = path;
}

void ShownSource::discard() {
  if (path_.empty()) return;
  std::error_code error;
  const fs::path shown = Utf8Path(path_);
  fs::remove(shown, error);
  fs::remove(shown.parent_path(), error);  // removes only an empty folder
  path_.clear();
}

}  // namespace tonkari
