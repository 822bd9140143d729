#include "qt_preferences.h"

#include <QSettings>

namespace tonkari {

QtPreferences::QtPreferences() : settings_(std::make_unique<QSettings>("Tonkari", "Tonkari MIDI Converter")) {}

QtPreferences::QtPreferences(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

QtPreferences::~QtPreferences() = default;

std::optional<std::string> QtPreferences::read(const std::string& name) const {
  const QVariant value = settings_->value(QString::fromStdString(name));
  // A store written by hand or by another program may hold anything: only
  // a text is taken.
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString().toStdString();
}

void QtPreferences::write(const std::string& name, const std::string& value) {
  settings_->setValue(QString::fromStdString(name), QString::fromStdString(value));
  settings_->sync();
}

}  // namespace tonkari
