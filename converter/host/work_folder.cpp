#include "host/work_folder.h"

#include <filesystem>

#include "host/native.h"
#include "platform/text.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// Places every regular file of `bin` that is not hidden into `work`.
bool PlaceTools(const fs::path& bin, const fs::path& work) {
  std::error_code ec;
  fs::create_directories(work, ec);
  if (ec) return false;
  for (const fs::directory_entry& entry : fs::directory_iterator(bin, ec)) {
    const fs::path name = entry.path().filename();
    if (name.string().starts_with('.') || !entry.is_regular_file(ec)) continue;
    std::error_code placed;
    if (!native::PlaceTool(entry.path(), work / name, placed)) return false;
  }
  return !ec;
}

}  // namespace

bool PlaceToolFile(const fs::path& source, const fs::path& target, std::error_code& error) {
  return native::PlaceTool(source, target, error);
}

std::string UserWorkFolder(const std::string& binFolder) {
  const fs::path cache = native::UserCacheFolder();
  if (cache.empty()) return {};
  std::error_code ec;
  const fs::path bin = fs::weakly_canonical(fs::absolute(Utf8Path(binFolder), ec), ec);
  return (cache / "tonkari-converter" / bin.relative_path()).string();
}

std::string DialogFolder(const std::string& programFolder, const std::string& songFolder) {
  const auto writable = [](const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(Utf8Path(folder), ec) && native::MayWriteIn(Utf8Path(folder));
  };
  std::error_code ec;
  if (!fs::is_directory(Utf8Path(programFolder), ec) || writable(programFolder)) return programFolder;
  if (writable(songFolder)) return songFolder;
  const fs::path documents = native::UserDocumentsFolder();
  return documents.empty() ? programFolder : documents.string();
}

std::string WorkFolder(const std::string& programFolder) {
  const fs::path bin = Utf8Path(programFolder) / "bin";
  std::error_code ec;
  if (!fs::is_directory(bin, ec) || native::MayWriteIn(bin)) return bin.string();
  const std::string own = UserWorkFolder(bin.string());
  if (own.empty() || !PlaceTools(fs::absolute(bin, ec), Utf8Path(own))) return bin.string();
  return own;
}

}  // namespace tonkari
