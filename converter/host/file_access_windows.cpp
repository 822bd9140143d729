// Why a file cannot be read, on Windows: a file that another program holds
// open without sharing it is the usual case, and is said so.
#include "host/native.h"
#include "host/windows_support.h"
#include "platform/files.h"

namespace tonkari::native {

std::string ReadProblem(const std::filesystem::path& file) {
  const windows::UniqueHandle handle(::CreateFileW(SystemPath(file).c_str(), GENERIC_READ,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle) return {};
  const DWORD error = ::GetLastError();
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return "it is in use by another program";
  return windows::ErrorText(error);
}

}  // namespace tonkari::native
