// New private folders on Windows: a new name in the user's own folder for
// temporary files (GetTempPathW), whose rights the new folder inherits.
#include "host/native.h"
#include "host/windows_support.h"
#include "platform/text.h"

namespace tonkari::native {

std::string MakeUniqueFolder(const std::filesystem::path& base, const std::string& prefix) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder = base / (Utf8Path(prefix).wstring() + windows::UniqueSuffix());
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return folder.string();
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

}  // namespace tonkari::native
