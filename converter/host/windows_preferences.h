// The user's settings of the Win32 window, as text values of one key under
// HKEY_CURRENT_USER.
#pragma once

#include <string>

#include "host/preferences.h"

namespace tonkari {

class WindowsPreferences : public Preferences {
 public:
  // `key` under HKEY_CURRENT_USER, created at the first write.
  explicit WindowsPreferences(std::string key = "Software\\Tonkari\\Tonkari MIDI Converter") : key_(std::move(key)) {}

  std::optional<std::string> read(const std::string& name) const override;
  void write(const std::string& name, const std::string& value) override;

 private:
  std::string key_;
};

}  // namespace tonkari
