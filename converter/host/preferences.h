// What the window keeps between runs (its placement, the recent files): a
// few named texts in the user's own settings store. Qt keeps them with
// QSettings, the Win32 window under HKEY_CURRENT_USER; tests and the command
// line keep them in memory.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace tonkari {

class Preferences {
 public:
  virtual ~Preferences() = default;
  // Nothing when the store has no such text or cannot be read.
  virtual std::optional<std::string> read(const std::string& name) const = 0;
  // A store that cannot be written keeps what it had: remembering is a
  // convenience, never a reason to fail.
  virtual void write(const std::string& name, const std::string& value) = 0;
};

class InMemoryPreferences : public Preferences {
 public:
  std::optional<std::string> read(const std::string& name) const override;
  void write(const std::string& name, const std::string& value) override { values_[name] = value; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace tonkari
