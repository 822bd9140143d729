/*
 * Decides where the tools work: in the program's bin folder if this user may write there,
 * otherwise in a folder under the user's cache that receives copies or links of the tools. When
 * that fails too, ChooseWorkFolder returns bin together with the reason, which
 * WithUserFolderProblem can append to a message. DialogFolder makes a similar choice among the
 * program, song and documents folders.
 */
#include "host/work_folder.h"

#include <algorithm>
#include <filesystem>

#include "host/native.h"
#include "host/work_folder_lock.h"
#include "platform/text.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// The comparison is exact, so a name that differs in case is not a work file.
bool IsWorkFile(const fs::path& name) {
  return std::find(std::begin(kWorkFiles), std::end(kWorkFiles), name.string()) != std::end(kWorkFiles);
}

// Places every regular file of `bin` that is neither hidden nor a work file
// into `work`; empty when done, else why not.
std::string PlaceTools(const fs::path& bin, const fs::path& work) {
  std::error_code ec;
  // If bin cannot be opened, the loop runs zero times and ec keeps the reason for the return
  // below.
  for (const fs::directory_entry& entry : fs::directory_iterator(bin, ec)) {
    const fs::path name = entry.path().filename();
    if (name.string().starts_with('.') || IsWorkFile(name) || !entry.is_regular_file(ec)) continue;
    std::error_code placed;
    // The first failure ends the placing; tools placed before it stay in work.
    if (!native::PlaceTool(entry.path(), work / name, placed)) {
      return (work / name).string() + " cannot be placed there: " + placed.message();
    }
  }
  return ec ? bin.string() + " cannot be read: " + ec.message() : std::string();
}

// Whether this user may use `bin` as the work folder: write in it and open
// its lock file.
bool MayUse(const fs::path& bin) { return native::MayWriteIn(bin) && WorkFolderLock::CanOpen(bin.string()); }

}  // namespace

bool PlaceToolFile(const fs::path& source, const fs::path& target, std::error_code& error) {
  return native::PlaceTool(source, target, error);
}

std::string UserWorkFolder(const std::string& binFolder) {
  const fs::path cache = native::UserCacheFolder();
  if (cache.empty()) return {};
  std::error_code ec;
  // The path of bin is repeated below the cache, which keeps /opt/a/bin and /opt/b/bin apart: the
  // first gives tonkari-converter/opt/a/bin there. relative_path drops the root, since joining an
  // absolute path would replace the cache folder altogether.
  const fs::path bin = fs::weakly_canonical(fs::absolute(Utf8Path(binFolder), ec), ec);
  return (cache / "tonkari-converter" / bin.relative_path()).string();
}

std::string DialogFolder(const std::string& programFolder, const std::string& songFolder) {
  const auto writable = [](const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_directory(Utf8Path(folder), ec) && native::MayWriteIn(Utf8Path(folder));
  };
  std::error_code ec;
  // A program folder that does not exist is returned unchanged; the other folders are tried only
  // when it exists but cannot be written.
  if (!fs::is_directory(Utf8Path(programFolder), ec) || writable(programFolder)) return programFolder;
  if (writable(songFolder)) return songFolder;
  const fs::path documents = native::UserDocumentsFolder();
  return documents.empty() ? programFolder : documents.string();
}

WorkPlace ChooseWorkFolder(const std::string& programFolder) {
  const fs::path bin = Utf8Path(programFolder) / "bin";
  std::error_code ec;
  // A missing bin is returned without a problem text, as there is nothing to place elsewhere.
  if (!fs::is_directory(bin, ec) || MayUse(bin)) return {bin.string(), {}};
  const std::string own = UserWorkFolder(bin.string());
  if (own.empty()) return {bin.string(), "No folder of this user's own can stand in for it: the system names no cache folder."};
  // The folder must exist before tools go into it. Each step runs only while problem is empty, so
  // the first failure is the one reported.
  std::string problem = native::MakeOwnFolder(native::UserCacheFolder() / "tonkari-converter", Utf8Path(own));
  // An absolute bin makes the source paths independent of the current folder.
  if (problem.empty()) problem = PlaceTools(fs::absolute(bin, ec), Utf8Path(own));
  if (problem.empty()) return {own, {}};
  return {bin.string(), "This user's own work folder " + own + " cannot stand in for it: " + problem + "."};
}

std::string WithUserFolderProblem(std::string message, const WorkPlace& place) {
  if (!place.userFolderProblem.empty()) message += " " + place.userFolderProblem;
  return message;
}

}  // namespace tonkari
