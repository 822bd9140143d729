// Unnamed files on Windows: a hidden file that the system deletes when its
// last handle closes, so that nothing is left even if the program dies.
#include <vector>

#include "host/native.h"
#include "host/windows_support.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/unique_suffix.h"

namespace tonkari::native {

FileHandle UnnamedFile(const std::string& folder) {
  const std::filesystem::path base = Utf8Path(folder);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path name = base / (L".errors-" + windows::UniqueSuffix());
    // Not inheritable: the host hands a copy of it to the programs it runs.
    const HANDLE file = ::CreateFileW(SystemPath(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                                      nullptr);
    if (file != INVALID_HANDLE_VALUE) return reinterpret_cast<FileHandle>(file);
    if (::GetLastError() != ERROR_FILE_EXISTS) return kNoFile;
  }
  return kNoFile;
}

void CloseFile(FileHandle file) { ::CloseHandle(reinterpret_cast<HANDLE>(file)); }

std::int64_t FileSize(FileHandle file) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(file), &size)) return -1;
  return size.QuadPart;
}

std::string ReadAt(FileHandle file, std::int64_t offset, std::size_t length) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file);
  // A read at an offset moves the position that the programs writing into
  // the same file share: it is put back afterwards.
  LARGE_INTEGER position{};
  if (!::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT)) return {};
  std::vector<char> part(length);
  size_t done = 0;
  while (done < length) {
    OVERLAPPED at{};
    const std::int64_t where = offset + static_cast<std::int64_t>(done);
    at.Offset = static_cast<DWORD>(where & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(where >> 32);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(length - done, 1 << 20));
    if (!::ReadFile(handle, part.data() + done, want, &got, &at) || got == 0) break;
    done += got;
  }
  ::SetFilePointerEx(handle, position, nullptr, FILE_BEGIN);
  return std::string(part.data(), done);
}

}  // namespace tonkari::native
