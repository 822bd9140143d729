// The piano roll of the main window, and the hint that the settings changed
// since the conversion it shows.
#include "app/form1.h"

namespace tonkari {

void Form1::UpdateRoll() {
  // The new roll takes the memory of the one before, not fresh pages.
  Roll spare = std::move(roll);
  Result<Roll> shown = converted ? MakeRoll(conversion, std::move(spare)) : Result<Roll>(Error{});
  // A conversion without a step length shows its notes alone.
  roll = shown ? std::move(*shown)
               : MakeRoll(listingRows(), converted ? conversion.settings : ReadSettingsBesideSection(), std::move(spare));
  lblsettings.visible = converted && settingsDiffer();
  ++rollRevision;
  notifyChanged();
}

bool Form1::settingsDiffer() const {
  const Result<ConversionSettings> current = ReadSettings();
  return !current || !conversion.settings.sameChannel(*current);
}

void Form1::settingsChanged() {
  if (!converted) return UpdateRoll();
  lblsettings.visible = settingsDiffer();
  notifyChanged();
}

}  // namespace tonkari
