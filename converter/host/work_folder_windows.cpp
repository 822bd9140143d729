// The user's work folder on Windows: under %LOCALAPPDATA%, with copies of
// the tools of "bin". Links would need a privilege that ordinary users lack
// (symbolic links) or write rights on the installed files (hard links); a
// copy works everywhere and is refreshed when the installed file changes.
// The copies are read-only: that marks them as ours, so a work file of the
// user's own under the same name (never read-only) is left alone.
#include <cstdlib>

#include "host/native.h"
#include "host/windows_support.h"
#include "platform/unique_suffix.h"

namespace tonkari::native {
namespace {

namespace fs = std::filesystem;

bool IsReadOnly(const fs::path& file) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void SetReadOnly(const fs::path& file, bool on) {
  const DWORD attributes = ::GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  ::SetFileAttributesW(file.c_str(), on ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Whether our copy `target` still matches `source`.
bool SameFile(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  const auto size = fs::file_size(source, ec);
  if (ec || fs::file_size(target, ec) != size || ec) return false;
  const auto time = fs::last_write_time(source, ec);
  return !ec && fs::last_write_time(target, ec) == time && !ec;
}

}  // namespace

bool MayWriteIn(const fs::path& folder) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path probe = folder / (L".probe-" + windows::UniqueSuffix());
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return true;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS) return error != ERROR_ACCESS_DENIED && error != ERROR_WRITE_PROTECT;
  }
  return true;
}

fs::path UserCacheFolder() {
  const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
  if (!local || !fs::path(local).is_absolute()) return {};
  return local;
}

fs::path UserDocumentsFolder() {
  const wchar_t* profile = ::_wgetenv(L"USERPROFILE");
  if (!profile || !fs::path(profile).is_absolute()) return {};
  std::error_code ec;
  const fs::path documents = fs::path(profile) / L"Documents";
  return fs::is_directory(documents, ec) ? documents : fs::path(profile);
}

bool PlaceTool(const fs::path& source, const fs::path& target, std::error_code& ec) {
  const bool present = fs::exists(target, ec);
  if (present && (!IsReadOnly(target) || SameFile(source, target))) return true;
  // Copied under a name of this process's own, then moved over the old
  // copy, so that a second window refreshing at once never sees half a file.
  const fs::path fresh = target.parent_path() / (L"." + target.filename().wstring() + L"." +
                                                 std::to_wstring(::GetCurrentProcessId()));
  std::error_code ignored;
  SetReadOnly(fresh, false);
  fs::remove(fresh, ignored);
  fs::copy_file(source, fresh, ec);
  if (!ec) {
    const fs::file_time_type time = fs::last_write_time(source, ec);
    if (!ec) fs::last_write_time(fresh, time, ec);
  }
  if (ec) {
    fs::remove(fresh, ignored);
    return false;
  }
  SetReadOnly(fresh, true);
  if (present) SetReadOnly(target, false);
  if (::MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  ec.assign(static_cast<int>(::GetLastError()), std::system_category());
  SetReadOnly(fresh, false);
  fs::remove(fresh, ignored);
  // An old copy that a running program holds open stays as it was: it
  // still works, and the next call refreshes it.
  if (present) {
    SetReadOnly(target, true);
    return true;
  }
  return false;
}

}  // namespace tonkari::native
