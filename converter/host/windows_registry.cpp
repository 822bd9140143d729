#include "host/windows_registry.h"

#include <windows.h>

#include <vector>

#include "platform/text.h"

namespace tonkari {
namespace {

// A text of the ANSI code page (what the A functions give) in UTF-8.
std::string AnsiToUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return Utf8(wide);
}

}  // namespace

std::optional<RegistryValue> WindowsRegistry::query(uint32_t root, const std::string& key,
                                                    const std::string& valueName, size_t bufferSize) const {
  // Read access only: the About box never writes, and asking for more is
  // refused under HKEY_LOCAL_MACHINE to every user who is not elevated.
  HKEY opened = nullptr;
  // The predefined keys are 32-bit values widened with their sign.
  const HKEY rootKey = reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(root)));
  if (::RegOpenKeyExA(rootKey, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return std::nullopt;
  std::vector<char> buffer(bufferSize, '\0');
  DWORD size = static_cast<DWORD>(bufferSize);
  DWORD type = 0;
  const LSTATUS status = ::RegQueryValueExA(opened, valueName.c_str(), nullptr, &type,
                                            reinterpret_cast<BYTE*>(buffer.data()), &size);
  ::RegCloseKey(opened);
  // A value larger than the buffer (ERROR_MORE_DATA) counts as missing.
  if (status != ERROR_SUCCESS) return std::nullopt;
  RegistryValue value{type, std::string(buffer.data(), size)};
  if (type == REG_SZ) {
    const bool closed = value.data.ends_with('\0');
    if (closed) value.data.pop_back();
    value.data = AnsiToUtf8(value.data) + (closed ? std::string(1, '\0') : std::string());
  }
  return value;
}

}  // namespace tonkari
