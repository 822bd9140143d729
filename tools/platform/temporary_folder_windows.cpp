// New private folders on Windows: a new name in the user's own folder for
// temporary files (GetTempPathW), whose rights the new folder inherits.
#include <windows.h>

#include "platform/files.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "platform/unique_suffix.h"

namespace tonkari {

std::string TemporaryFolder::MakeUnique(const std::filesystem::path& base, const std::string& prefix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder = base / (Utf8Path(prefix).wstring() + windows::UniqueSuffix());
    if (::CreateDirectoryW(SystemPath(folder).c_str(), nullptr)) return folder.string();
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

}  // namespace tonkari
