#pragma once
// Read access to the system registry, as the About box uses it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace tonkari {

inline constexpr uint32_t kHKeyLocalMachine = 0x80000002;
inline constexpr uint32_t kRegString = 1;  // value type: text
inline constexpr uint32_t kRegDword = 4;   // value type: 32-bit number

struct RegistryValue {
  uint32_t type = 0;
  std::string data;  // the bytes stored: a text with its closing NUL, or 4 bytes little-endian
};

class Registry {
 public:
  virtual ~Registry() = default;
  // Opens `key` under `root` and reads `valueName` into a buffer of
  // `bufferSize` bytes. Nothing when the key cannot be opened, the value is
  // missing or it does not fit the buffer.
  virtual std::optional<RegistryValue> query(uint32_t root, const std::string& key, const std::string& valueName,
                                             size_t bufferSize) const = 0;
};

// A system without a registry: every read fails.
class NoRegistry : public Registry {
 public:
  std::optional<RegistryValue> query(uint32_t, const std::string&, const std::string&, size_t) const override {
    return std::nullopt;
  }
};

// Values held in memory, for tests.
class InMemoryRegistry : public Registry {
 public:
  void setString(uint32_t root, const std::string& key, const std::string& name, const std::string& text);
  void setDword(uint32_t root, const std::string& key, const std::string& name, uint32_t value);
  void set(uint32_t root, const std::string& key, const std::string& name, RegistryValue value);
  std::optional<RegistryValue> query(uint32_t root, const std::string& key, const std::string& valueName,
                                     size_t bufferSize) const override;

 private:
  std::map<std::tuple<uint32_t, std::string, std::string>, RegistryValue> values_;
};

}  // namespace tonkari
