// The Convert command: imports the chosen tracks, sets the tempo fields and
// runs the conversion and output steps with the window's commands disabled.
#include "app/convert_command.h"

#include <new>
#include <optional>
#include <utility>

#include "core/numbers.h"
#include "engine/section.h"
#include "engine/timeline.h"

namespace tonkari {
namespace {

double Division(const Form1& form) { return LeadingNumber(form.txtduree.caption); }

Result<Section> SectionOf(const Form1& form) { return ReadSection(form.txtfrom.caption, form.txtto.caption); }

bool Refuse(Form1& form, const std::optional<Error>& why) {
  if (why) form.host().messageBox(why->message, Icon::Stop);
  return why.has_value();
}

// The tables Convert rebuilds, moved aside while the new note table is
// built and checked. They come back unless the new tables are kept, so a
// refusal (or a failing import) leaves the previous conversion whole.
class TablesSetAside {
 public:
  explicit TablesSetAside(Form1& form)
      : form_(form), Combo1_(form.Combo1.sorted()) {
    exchange();
  }
  ~TablesSetAside() {
    if (!kept_) exchange();
  }
  TablesSetAside(const TablesSetAside&) = delete;
  TablesSetAside& operator=(const TablesSetAside&) = delete;

  // The new tables stay; the previous ones go with this object.
  void keepNew() { kept_ = true; }

 private:
  void exchange() noexcept {
    std::swap(form_.Combo1, Combo1_);
    std::swap(form_.list2, list2_);
    std::swap(form_.list4, list4_);
    std::swap(form_.listnotes, listnotes_);
    std::swap(form_.List3, List3_);
  }

  Form1& form_;
  TextList Combo1_;
  NoteTable list2_;
  std::vector<ActiveNote> list4_;
  StepTable listnotes_;
  Channel List3_;
  bool kept_ = false;
};

// Builds the note table of the chosen tracks, cut to the section; the new
// tables replace the previous ones only when the song can be converted.
bool ImportChosenTracks(Form1& form, const Section& section) {
  TablesSetAside previous(form);
  form.Combo1.clear();
  for (const std::string& track : form.lsttracks2.items()) form.Combo1.add(track);
  form.ClearTrackList();
  form.ChangeDataFormat();
  form.CreateTrackList();
  if (Refuse(form, CheckNoteTable(form.list2, Division(form)))) return false;
  if (Refuse(form, CheckSection(form.list2, section))) return false;
  CutSection(form.list2, section);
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
    form_.listnotes = {};
    form_.List3 = {};
    form_.txtsize.caption = "0 octet";
    form_.txtsize.warning.clear();
  }
  UnfinishedChannel(const UnfinishedChannel&) = delete;
  UnfinishedChannel& operator=(const UnfinishedChannel&) = delete;

  void finish() { finished_ = true; }

 private:
  Form1& form_;
  bool finished_ = false;
};

// The checks, the import and the conversion steps.
bool ConvertChosenTracks(Form1& form, const std::function<void(std::string_view stage)>& begin) {
  if (Refuse(form, CheckDivision(Division(form)))) return false;
  const Result<Section> section = SectionOf(form);
  if (!section) {
    Refuse(form, section.error());
    return false;
  }
  begin("import");
  if (!ImportChosenTracks(form, *section)) return false;

  UnfinishedChannel channel(form);
  form.txttempo1.caption = FirstOctaveText(form.list2);
  form.txttempo2.caption = PlainDecimal(TonkariTempo(LeadingNumber(form.txttempo1.caption), Division(form)));
  begin("PrepareTimeline");
  form.PrepareTimeline();
  begin("ConvertData");
  form.ConvertData();
  begin("OptimizeData");
  form.OptimizeData();
  channel.finish();
  return true;
}

}  // namespace

std::array<Control*, 9> WindowCommands(Form1& form) {
  return {&form.Frame3, &form.Frame1, &form.Frame4,   &form.cmdconvert, &form.cmdplayer,
          &form.Frame5, &form.mnuSave, &form.mnu_file, &form.mnuAbout};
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

bool RunConversion(Form1& form, const std::function<void(std::string_view stage)>& stage,
                   const std::function<void()>& output) {
  auto begin = [&](std::string_view name) {
    if (stage) stage(name);
  };
  try {
    if (!ConvertChosenTracks(form, begin)) return false;
    if (output) output();
    return true;
  } catch (const std::bad_alloc&) {
    // The steps' own guards have put back or emptied their tables by now.
    form.endProgress();
    form.host().messageBox(
        "There is not enough memory to convert this song with these settings: "
        "choose a larger division of duration or fewer tracks.",
        Icon::Stop);
    return false;
  }
}

void Form1::cmdconvert_Click() {
  const auto commands = WindowCommands(*this);
  for (Control* command : commands) command->enabled = false;
  notifyChanged();
  if (RunConversion(*this, {}, [this] { CreateOutputData(); })) UpdateRoll();
  for (Control* command : commands) command->enabled = true;
  notifyChanged();
}

}  // namespace tonkari
