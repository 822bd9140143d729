// The Fit command: the settings that make a channel a player file takes,
// set into the controls and converted as Convert does.
#include <algorithm>
#include <new>

#include "app/convert_command.h"
#include "app/form1.h"
#include "core/numbers.h"
#include "engine/fit.h"

namespace tonkari {
namespace {

// The search's progress on the bar: a search over a shorter section goes on
// past the bar's end, which then stays full.
class FitProgress final : public Progress {
 public:
  FitProgress(Form1& form, int most) : form_(form), most_(most) {}
  void advance(int value) override { form_.stepProgress(std::min(value, most_)); }

 private:
  Form1& form_;
  int most_;
};

// The option button of a mode.
Control& OptionOf(Form1& form, PolyMode mode) {
  for (size_t i = 0; i < kPolyModes.size(); ++i) {
    if (kPolyModes[i].mode == mode) return form.modeOptions[i];
  }
  return form.modeOptions.front();
}

}  // namespace

void Form1::cmdfit_Click() {
  // Nothing chosen: the melody track, moved as ">" moves it.
  if (lsttracks2.empty()) {
    SelectMelody();
    if (lsttracks.selected() < 0) {
      host_.messageBox("This song has no melody track: move the tracks to fit into \"Convert tracks\".",
                       Icon::Exclamation);
      return;
    }
    cmdAdd_Click();
  }
  const Result<ConversionSettings> start = ReadSettings();
  if (!start) {
    host_.messageBox(start.error().message, Icon::Stop);
    return;
  }
  std::optional<FitChoice> fit;
  {
    CommandLock lock(*this);
    beginProgress("Fit: weighing each mode, division and arpeggio time...", 0, FitTries(), 0);
    FitProgress progress(*this, FitTries());
    try {
      Result<FitChoice> found = Fit(list1, *start, progress);
      endProgress();
      if (!found) return host_.messageBox(found.error().message, Icon::Stop);
      fit = std::move(*found);
    } catch (const std::bad_alloc&) {
      endProgress();
      return host_.messageBox("There is not enough memory to fit this song: choose fewer tracks.", Icon::Stop);
    }
  }
  const ConversionSettings& chosen = fit->settings;
  selectOption(OptionOf(*this, chosen.mode));
  txtduree.caption = PlainDecimal(chosen.division);
  txtoct.caption = PlainDecimal(chosen.addOctaves);
  if (chosen.mode == PolyMode::kArpeggio) txtarpeggio.caption = std::to_string(chosen.arpeggioMs);
  chkseparate.checked = chosen.separateRepeats;
  txtto.caption = chosen.section.toSeconds ? PlainDecimal(*chosen.section.toSeconds) : "";
  cmdconvert_Click();
  lblfit.caption = converted ? FitLine(conversion, fit->shortened) : "";
  notifyChanged();
}

}  // namespace tonkari
