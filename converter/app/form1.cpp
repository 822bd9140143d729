#include "app/form1.h"

#include <new>

#include "app/about.h"
#include "app/form2.h"
#include "host/work_folder.h"
#include "platform/text.h"

namespace tonkari {

Form1::Form1(Host& host)
    : caption(VersionCaption()), host_(host), programFolder_(host.programFolder()) {
  cmdAdd.enabled = false;
  cmddel.enabled = false;
  cmdconvert.enabled = false;
  Frame1.enabled = false;
  mnuSave.enabled = false;
  opt1.checked = true;
  opt_asm.checked = true;
  lblprogress.visible = false;
  opt1.help = "The notes that sound together take turns, one step each.";
  opt2.help = "One note just above the average frequency of the notes that sound together (octaves 0 to 9).";
  opt3.help = "Of the notes that sound together, the one that started first.";
  opt4.help = "Of the notes that sound together, the one that started last.";
  txtduree.help =
      "Milliseconds of the song in one step of the channel. The Tonkari tempo follows it, so the song keeps its "
      "speed: a larger division gives a smaller channel with a coarser rhythm.";
  txtoct.help = "Octaves added to every note. A player file knows the octaves 0 to 10.";
  txtfrom.help = "Converts the song from this time on, in seconds (empty: from the start); the channel starts there.";
  txtto.help = "Converts the song up to this time, in seconds (empty: to the end).";
  txttempo2.help = "The tempo to give the player: the MIDI tempo times 3 over the division. On the calculator a step "
                   "lasts 360 / this tempo milliseconds.";
}

std::string Form1::workFolder() const { return WorkFolder(programFolder_); }

std::string Form1::dialogFolder() const { return DialogFolder(programFolder_, songFolder_); }

void Form1::notifyChanged() {
  if (onChanged) onChanged();
}

void Form1::setBusyPointer(bool busy) {
  busyPointer = busy;
  host_.setBusyPointer(busy);
}

void Form1::beginProgress(std::string_view message, int min, int max, int value) {
  lblprogress.visible = true;
  lblprogress.caption = message;
  progressBar = {min, max, value, true};
  setBusyPointer(true);
  notifyChanged();
}

void Form1::stepProgress(int value) {
  host_.yield();
  progressBar.value = value;
  notifyChanged();
}

void Form1::endProgress() {
  progressBar.visible = false;
  lblprogress.visible = false;
  setBusyPointer(false);
  notifyChanged();
}

void Form1::selectOption(Control& option) {
  Control* groups[][4] = {{&opt1, &opt2, &opt3, &opt4}, {&opt_asm, &opt_c, nullptr, nullptr}};
  for (auto& group : groups) {
    bool inGroup = false;
    for (Control* c : group) inGroup = inGroup || c == &option;
    if (!inGroup) continue;
    for (Control* c : group)
      if (c) c->checked = c == &option;
  }
  notifyChanged();
}

PolyMode Form1::polyMode() const {
  if (opt1.checked) return PolyMode::kAlternation;
  if (opt2.checked) return PolyMode::kAverageFrequency;
  if (opt3.checked) return PolyMode::kFirstNote;
  return PolyMode::kLastNote;
}

void Form1::mnuOpen_Click() {
  // A second Open while the intake waits (for the work folder or its tool)
  // would use the work files of the first; it is ignored.
  if (intakeRunning_) return;
  const auto emptyTables = [this] {
    Combo1.clear();
    list1.clear();
    ClearTrackList();
    List3 = {};
    list4.clear();
    listnotes = {};
    lsttracks.clear();
    lsttracks2.clear();
    trackDetails.clear();
    roll = {};
    ++rollRevision;
  };
  emptyTables();
  cmdAdd.enabled = false;
  cmddel.enabled = false;
  try {
    LoadMidiFile();
    if (!list1.empty() && !ended_) {
      // Track listing.
      Frame1.enabled = true;
      SeekTracks();
      cmddel.enabled = false;
      for (const auto& track : Combo1.items()) lsttracks.add(track);
      SelectMelody();
      cmdAdd.enabled = true;
      caption = std::string(kAppTitle) + " (" + midiBaseName + ")";
    }
  } catch (const std::bad_alloc&) {
    // Nothing of the file stays: the window goes on as after a failed Open.
    emptyTables();
    endProgress();
    host_.messageBox("There is not enough memory to open this file.", Icon::Stop);
    cmdconvert.enabled = mnuSave.enabled = cmddel.enabled = cmdAdd.enabled = Frame1.enabled = false;
  }
  notifyChanged();
}

void Form1::SelectMelody() {
  for (const TrackDetails& details : trackDetails) {
    if (details.role != TrackRole::kMelody) continue;
    for (int i = 0; i < lsttracks.count(); ++i) {
      if (lsttracks.at(i) == details.track) lsttracks.select(i);
    }
  }
}

const TrackDetails* Form1::detailsOf(const std::string& track) const {
  for (const TrackDetails& details : trackDetails) {
    if (details.track == track) return &details;
  }
  return nullptr;
}

void Form1::openDropped(const std::string& path) {
  // Only when File > Open could be chosen: not while a command runs.
  if (!mnu_file.enabled || !mnuOpen.enabled) return;
  dropped_ = FileChoice{path, Utf8Path(path).filename().string()};
  mnuOpen_Click();
  dropped_.reset();
}

void Form1::mnuQuit_Click() { Form_Unload(); }

void Form1::mnuAbout_Click() {
  frmAbout about(host_);
  about.Form_Load();
  host_.showModal(about);
}

void Form1::cmdplayer_Click() {
  Form2 form(host(), programFolder(), dialogFolder());
  form.Form_Load();
  host().showModal(form);
}

void Form1::Form_Unload() {
  ended_ = true;
  host_.endProgram();
}

}  // namespace tonkari
