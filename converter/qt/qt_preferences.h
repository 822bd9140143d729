// The user's settings of the Qt window, kept by QSettings: in the user's
// configuration folder, or in one file of its own.
#pragma once

#include <QString>
#include <memory>

#include "host/preferences.h"

class QSettings;

namespace tonkari {

class QtPreferences : public Preferences {
 public:
  // The user's store of this program (~/.config/Tonkari/Tonkari MIDI Converter.conf).
  QtPreferences();
  // A store in the INI file `fileName`.
  explicit QtPreferences(const QString& fileName);
  ~QtPreferences() override;

  std::optional<std::string> read(const std::string& name) const override;
  void write(const std::string& name, const std::string& value) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace tonkari
