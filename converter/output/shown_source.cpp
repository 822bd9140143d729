#include "output/shown_source.h"

#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace tonkari {

namespace fs = std::filesystem;

std::string ShownSource::pathIn(const std::string& workFolder, const std::string& fileName, bool& ready) {
  const fs::path folder = Utf8Path(workFolder) / "shown";
  std::error_code error;
  // A link in its place (planted by someone else who may write in the work
  // folder) goes: the source is never written where it leads.
  if (fs::is_symlink(fs::symlink_status(folder, error))) fs::remove(folder, error);
  fs::create_directory(folder, error);
  ready = fs::is_directory(fs::symlink_status(folder, error));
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
