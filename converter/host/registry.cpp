/*
 * Builds values in the byte form a registry stores and looks them up by root, key and name
 * together. Both typed setters go through set, and query applies the caller's buffer limit.
 */
#include "host/registry.h"

namespace tonkari {

void InMemoryRegistry::setString(uint32_t root, const std::string& key, const std::string& name,
                                 const std::string& text) {
  set(root, key, name, {kRegString, text + '\0'});
}

void InMemoryRegistry::setDword(uint32_t root, const std::string& key, const std::string& name, uint32_t value) {
  std::string bytes;
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  set(root, key, name, {kRegDword, bytes});
}

void InMemoryRegistry::set(uint32_t root, const std::string& key, const std::string& name, RegistryValue value) {
  values_[{root, key, name}] = std::move(value);
}

std::optional<RegistryValue> InMemoryRegistry::query(uint32_t root, const std::string& key,
                                                     const std::string& valueName, size_t bufferSize) const {
  const auto it = values_.find({root, key, valueName});
  // The size includes a text's closing NUL, so "abc" needs a bufferSize of at least 4.
  if (it == values_.end() || it->second.data.size() > bufferSize) return std::nullopt;
  return it->second;
}

}  // namespace tonkari
