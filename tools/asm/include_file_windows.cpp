/*
 * Opens the include file first and then asks the open handle for its type, attributes and size, so
 * the checks apply to the very file that is read. ReadIncludeFile closes the handle whatever
 * ReadOpen returns.
 */
#include <windows.h>

#include <algorithm>

#include "include_file.h"

namespace tasm {
namespace {

bool ReadUpTo(HANDLE file, std::size_t size, std::string& text) {
  text.assign(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    DWORD got = 0;
    // ReadFile counts in a 32-bit DWORD, so a larger size is read in steps of at most 1 GiB.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
    if (!::ReadFile(file, text.data() + done, want, &got, nullptr)) return false;
    if (got == 0) break;
    done += got;
  }
  text.resize(done);
  return true;
}

IncludeRead ReadOpen(HANDLE file, std::uintmax_t limit, std::string& text) {
  BY_HANDLE_FILE_INFORMATION info{};
  // The open flags let folders and links through, so their attributes must be tested before any
  // byte is read.
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return IncludeRead::kNotRegular;
  }
  // Widened before the shift, as shifting a 32-bit value by 32 is undefined; high 1 and low 0 give
  // 4294967296.
  const std::uintmax_t size = std::uintmax_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
  if (size > limit) return IncludeRead::kTooLarge;
  return ReadUpTo(file, static_cast<std::size_t>(size), text) ? IncludeRead::kOk : IncludeRead::kCannotRead;
}

}  // namespace

IncludeRead ReadIncludeFile(const std::filesystem::path& path, std::uintmax_t limit, std::string& text) {
  // The link itself rather than its target, and a folder too, so that both
  // are told apart from a file that is missing.
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return IncludeRead::kCannotOpen;
  const IncludeRead result = ReadOpen(file, limit, text);
  ::CloseHandle(file);
  return result;
}

}  // namespace tasm
