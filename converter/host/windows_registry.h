// The system registry of Windows, read as the About box reads it.
#pragma once

#include "host/registry.h"

namespace tonkari {

class WindowsRegistry : public Registry {
 public:
  // Opens the key for reading only (RegOpenKeyExA), reads the value into a
  // buffer of `bufferSize` bytes (RegQueryValueExA) and closes the key. A
  // text comes back in UTF-8 with its closing NUL; other types as stored.
  std::optional<RegistryValue> query(uint32_t root, const std::string& key, const std::string& valueName,
                                     size_t bufferSize) const override;
};

}  // namespace tonkari
