// The Convert command: imports the chosen tracks, sets the tempo fields and
// runs the conversion and output steps with the window's commands disabled.
#include "app/convert_command.h"

#include <new>
#include <optional>
#include <utility>

#include "core/numbers.h"
#include "engine/conversion.h"
#include "engine/timeline.h"

namespace tonkari {
namespace {

bool Refuse(Form1& form, const std::optional<Error>& why) {
  if (why) form.host().messageBox(why->message, Icon::Stop);
  return why.has_value();
}

// The conversion shown, its notes-lost figure and the tracks of Combo1,
// moved aside while the new note table is built, prepared and checked. They
// come back unless the new ones are kept, so a refusal (or a failing
// import) leaves the previous conversion whole.
class ConversionSetAside {
 public:
  explicit ConversionSetAside(Form1& form)
      : form_(form), Combo1_(form.Combo1.sorted()), txtlose_(form.txtlose.caption) {
    exchange();
  }
  ~ConversionSetAside() {
    if (!kept_) exchange();
  }
  ConversionSetAside(const ConversionSetAside&) = delete;
  ConversionSetAside& operator=(const ConversionSetAside&) = delete;

  // The new tables stay; the previous ones go with this object.
  void keepNew() { kept_ = true; }

 private:
  void exchange() noexcept {
    std::swap(form_.Combo1, Combo1_);
    std::swap(form_.conversion, conversion_);
    std::swap(form_.converted, converted_);
    std::swap(form_.txtlose.caption, txtlose_);
  }

  Form1& form_;
  TextList Combo1_;
  std::string txtlose_;
  Conversion conversion_;
  bool converted_ = false;
  bool kept_ = false;
};

// Builds the note table of the chosen tracks with these settings, cut to
// their section, sets its tempos and prepares its timeline; the new tables
// replace the previous ones only when the song can be converted.
bool ImportChosenTracks(Form1& form, const ConversionSettings& settings) {
  ConversionSetAside previous(form);
  form.conversion.settings = settings;
  form.Combo1.clear();
  for (const std::string& track : form.lsttracks2.items()) form.Combo1.add(track);
  form.ClearTrackList();
  form.ChangeDataFormat();
  form.CreateTrackList();
  if (Refuse(form, CheckNotesBeforeTimeline(form.conversion))) return false;
  if (Refuse(form, CheckSection(form.list2, settings.section))) return false;
  TakeSection(form.conversion);
  SetTempos(form.conversion);
  if (Refuse(form, CheckSteps(form.conversion))) return false;
  form.PrepareTimeline();
  if (Refuse(form, CheckLengthAfterTimeline(form.conversion))) return false;
  previous.keepNew();
  return true;
}

// Empties the tables of a conversion that ends before its channel is
// finished, so that nothing half built holds memory or reaches Save.
class UnfinishedChannel {
 public:
  explicit UnfinishedChannel(Form1& form) : form_(form) {}
  ~UnfinishedChannel() {
    if (finished_) return;
    form_.list4.clear();
    form_.conversion.runs = {};
    form_.List3 = {};
    form_.txtsize.caption = "0 octet";
    form_.txtsize.warning.clear();
    form_.lbllimit.caption.clear();
  }
  UnfinishedChannel(const UnfinishedChannel&) = delete;
  UnfinishedChannel& operator=(const UnfinishedChannel&) = delete;

  void finish() { finished_ = true; }

 private:
  Form1& form_;
  bool finished_ = false;
};

// The settings, the checks, the import and the conversion steps.
bool ConvertChosenTracks(Form1& form) {
  const Result<ConversionSettings> read = form.ReadSettings();
  if (!read) {
    Refuse(form, read.error());
    return false;
  }
  const ConversionSettings& settings = *read;
  if (Refuse(form, CheckSettings(settings))) return false;
  if (!ImportChosenTracks(form, settings)) return false;

  UnfinishedChannel channel(form);
  form.txttempo1.caption = PlainDecimal(form.conversion.midiTempo);
  form.txttempo2.caption = PlainDecimal(form.conversion.tonkariTempo);
  form.ConvertData();
  form.OptimizeData();
  channel.finish();
  form.converted = true;
  return true;
}

}  // namespace

std::array<Control*, 10> WindowCommands(Form1& form) {
  return {&form.Frame3,  &form.Frame1,  &form.Frame4,   &form.cmdconvert, &form.cmdplayer,
          &form.Frame5,  &form.mnuSave, &form.mnu_file, &form.mnuAbout,   &form.cmdfit};
}

CommandLock::CommandLock(Form1& form) : form_(form) {
  const auto commands = WindowCommands(form_);
  for (size_t i = 0; i < commands.size(); ++i) {
    enabled_[i] = commands[i]->enabled;
    commands[i]->enabled = false;
  }
  form_.notifyChanged();
}

CommandLock::~CommandLock() {
  const auto commands = WindowCommands(form_);
  for (size_t i = 0; i < commands.size(); ++i) commands[i]->enabled = enabled_[i];
  form_.notifyChanged();
}

bool RunConversion(Form1& form, const std::function<void()>& output) {
  try {
    if (!ConvertChosenTracks(form)) return false;
    if (output) output();
    return true;
  } catch (const std::bad_alloc&) {
    // The steps' own guards have put back or emptied their tables by now.
    form.endProgress();
    form.host().messageBox(kNoMemoryMessage, Icon::Stop);
    return false;
  }
}

void Form1::cmdconvert_Click() {
  const HeldChanges held(*this);
  lblfit.caption.clear();  // what Fit chose, which a new conversion may no longer be
  const auto commands = WindowCommands(*this);
  for (Control* command : commands) command->enabled = false;
  notifyChanged();
  if (RunConversion(*this, [this] { CreateOutputData(); })) UpdateRoll();
  for (Control* command : commands) command->enabled = true;
  notifyChanged();
}

}  // namespace tonkari
