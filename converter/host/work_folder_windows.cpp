// The user's work folder on Windows: under %LOCALAPPDATA%, with copies of
// the tools of "bin". Links would need a privilege that ordinary users lack
// (symbolic links) or write rights on the installed files (hard links); a
// copy works everywhere and is refreshed when the installed file changes.
#include <cstdlib>

#include "host/native.h"
#include "host/windows_support.h"
#include "platform/files.h"
#include "platform/unique_suffix.h"

namespace tonkari::native {
namespace {

namespace fs = std::filesystem;

// Clears the read-only attribute, which a copy takes over from its source
// (read-only installed files) and which keeps Windows from changing or
// deleting the file.
void MakeWritable(const fs::path& file) {
  const fs::path name = SystemPath(file);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    ::SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
}

// Whether `target` is a plain file (no link) that still matches `source`.
bool SameFile(const fs::path& source, const fs::path& target) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    return false;
  }
  std::error_code ec;
  const auto size = fs::file_size(SystemPath(source), ec);
  if (ec || fs::file_size(SystemPath(target), ec) != size || ec) return false;
  const auto time = fs::last_write_time(SystemPath(source), ec);
  return !ec && fs::last_write_time(SystemPath(target), ec) == time && !ec;
}

// Copies `source` to the new name `fresh`, writable and with the source's
// time; on failure nothing is left under that name.
bool CopyWritable(const fs::path& source, const fs::path& fresh, std::error_code& ec) {
  std::error_code ignored;
  MakeWritable(fresh);
  fs::remove(SystemPath(fresh), ignored);
  fs::copy_file(SystemPath(source), SystemPath(fresh), ec);
  // Before anything else is done with the copy: a read-only one can be
  // given no time and deleted by no one.
  MakeWritable(fresh);
  if (!ec) {
    const fs::file_time_type time = fs::last_write_time(SystemPath(source), ec);
    if (!ec) fs::last_write_time(SystemPath(fresh), time, ec);
  }
  if (ec) fs::remove(SystemPath(fresh), ignored);
  return !ec;
}

}  // namespace

bool MayWriteIn(const fs::path& folder) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path probe = folder / (L".probe-" + windows::UniqueSuffix());
    const HANDLE file = ::CreateFileW(SystemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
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

// The user's local application data is closed to other users by the
// system; here it is enough that every step is a real folder.
std::string MakeOwnFolder(const fs::path& top, const fs::path& folder) {
  // One folder at a time: std::filesystem takes "\\\\?\\C:" for no folder.
  const auto make = [](const fs::path& path) {
    if (::CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return std::string();
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS ? std::string() : path.string() + " cannot be made (" + windows::ErrorText(error) + ")";
  };
  if (std::string problem = make(top); !problem.empty()) return problem;
  fs::path made = top;
  for (const fs::path& part : folder.lexically_relative(top)) {
    made /= part;
    if (std::string problem = make(made); !problem.empty()) return problem;
  }
  const auto realFolder = [](const fs::path& path) {
    const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  };
  fs::path path = top;
  if (!realFolder(path)) return path.string() + " is not a folder";
  for (const fs::path& part : folder.lexically_relative(top)) {
    path /= part;
    if (!realFolder(path)) return path.string() + " is not a folder";
  }
  return {};
}

bool PlaceTool(const fs::path& source, const fs::path& target, std::error_code& ec) {
  if (SameFile(source, target)) return true;
  // Copied under a name of this process's own, then moved over the old
  // copy, so that a second window refreshing at once never sees half a file.
  const fs::path fresh = target.parent_path() / (L"." + target.filename().wstring() + L"." +
                                                 std::to_wstring(::GetCurrentProcessId()));
  if (!CopyWritable(source, fresh, ec)) return false;
  std::error_code missing;
  const bool present = fs::exists(fs::symlink_status(SystemPath(target), missing));
  MakeWritable(target);  // a copy of an earlier version may be read-only
  if (::MoveFileExW(SystemPath(fresh).c_str(), SystemPath(target).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  ec.assign(static_cast<int>(::GetLastError()), std::system_category());
  std::error_code ignored;
  fs::remove(SystemPath(fresh), ignored);
  // An old copy that a running program holds open stays as it was: it
  // still works, and the next call refreshes it.
  return present;
}

}  // namespace tonkari::native
