/*
 * Keeps the main window's state free of any view: handlers change plain Control values, and
 * notifyChanged tells whoever set onChanged. Opening a song first clears what the last one left,
 * then loads the file, lists its tracks and switches on the commands that need them; dropped and
 * recent files take the same path. Settings are read from the controls afresh at each request, the
 * option groups being tied to kPolyModes and kChannelFormats by index. Progress steps yield to the
 * window system, so another handler can run in the middle of a command; intakeRunning_ and ended_
 * exist for that.
 */
#include "app/form1.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "app/about.h"
#include "app/form2.h"
#include "core/numbers.h"
#include "engine/poly_modes.h"
#include "output/channel_emitter.h"
#include "host/work_folder.h"
#include "platform/text.h"

namespace tonkari {

Form1::Form1(Host& host)
    : caption(VersionCaption()), recentFiles(host.preferences()), host_(host), programFolder_(host.programFolder()) {
  // The commands and adjustments that work on a song stay off until Open has listed its tracks or
  // a later step turns them on.
  cmdAdd.enabled = false;
  cmddel.enabled = false;
  cmdconvert.enabled = false;
  Frame1.enabled = false;
  cmdfit.enabled = false;
  mnuSave.enabled = false;
  // opt1 and opt_asm refer to the first elements of modeOptions and formatOptions, so each group
  // starts with index 0 checked.
  opt1.checked = true;
  opt_asm.checked = true;
  lblprogress.visible = false;
  lblsettings.visible = false;
  lblwarnings.visible = false;
  txtarpeggio.enabled = false;
  txtarpeggio.help = "Milliseconds each note of a chord plays in its turn in the Arpeggio mode (1 to 1000; chip "
                     "music plays 16 to 20).";
  chkseparate.help = "A short silence (about 15 ms) before a note that repeats the one before it, so that the "
                     "repeat is heard; not in the Average frequency mode.";
  txtduree.help =
      "Milliseconds of the song in one step of the channel. The Tonkari tempo follows it, so the song keeps its "
      "speed: a larger division gives a smaller channel with a coarser rhythm.";
  txtoct.help = "Octaves added to every note. A player file knows the octaves 0 to 10.";
  txtfrom.help = "Converts the song from this time on, in seconds (empty: from the start); the channel starts there.";
  txtto.help = "Converts the song up to this time, in seconds (empty: to the end).";
  cmdfit.help = "Chooses the mode, division, arpeggio time, separated repeats and octaves (and To, when the whole "
                "song cannot fit) so that a player file takes the channel, keeping the most of the melody; then "
                "converts.";
  // With a MIDI tempo of 120 and a division of 6 this gives 120 x 3 / 6 = 60, and a step lasts 360
  // / 60 = 6 milliseconds.
  txttempo2.help = "The tempo to give the player: the MIDI tempo times 3 over the division. On the calculator a step "
                   "lasts 360 / this tempo milliseconds.";
  txttempo1.help = "The song's tempo at its start, in beats per minute.";
  txtlose.help =
      "Notes shorter than one step of the division: they are dropped before the channel is made, so no step can "
      "play them. They are among the notes not heard.";
  txtheard.help =
      "Notes of the chosen tracks that at least one step of the channel plays, of all their notes. A note is not "
      "heard when it was lost (shorter than a step) or when the PolyNotes mode let the notes sounding with it take "
      "every one of its steps. In the Average frequency mode a note is heard where a step plays its own pitch or "
      "the semitone above, which is how that mode plays a note alone.";
  txtrepeats.help =
      "Steps where a note starts right after another note of the same name: merged into one sound, or separated by "
      "a short silence with Separate repeated notes.";
  txtsize.help = "Bytes of the channel data: 2 for each note with its duration, and 1 for the end mark.";
}

std::vector<Control> Form1::ModeOptions() {
  std::vector<Control> options;
  // One button per table row, in table order: ReadSettingsBesideSection uses the index of the
  // checked button directly as the index into kPolyModes, so leaving out or sorting buttons here
  // would choose the wrong mode.
  for (const PolyModeInfo& mode : kPolyModes) {
    options.emplace_back(std::string(mode.caption));
    options.back().help = mode.help;
  }
  return options;
}

std::vector<Control> Form1::FormatOptions() {
  std::vector<Control> options;
  // The same index rule as for the modes: chosenFormat looks up kChannelFormats by the position of
  // the checked button.
  for (const ChannelFormatInfo& format : kChannelFormats) {
    options.emplace_back(std::string(format.caption));
    options.back().help = format.help;
  }
  return options;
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
  // The whole bar is replaced, so nothing of the previous step's range carries over; stepProgress
  // measures its first move from the value given here.
  progressBar = {min, max, value, true};
  setBusyPointer(true);
  notifyChanged();
}

void Form1::stepProgress(int value) {
  // A bar has at most a few hundred pixels: a value that moves it less than
  // 1 / kProgressPlaces of its range is passed over, and the yield with it,
  // which would cost more than the item. The last value is always taken.
  const int64_t moved = int64_t{value} - progressBar.value;
  // Both differences are taken in 64 bits, so neither they nor the product can overflow. On a
  // range of 100000 a move of 99 gives 99000, less than the range, and is passed over; a move of
  // 100 gives 100000 and is taken. A value behind the bar is taken whatever its distance, and on a
  // range of 0 or less every value is.
  const int64_t range = int64_t{progressBar.max} - progressBar.min;
  if (value != progressBar.max && moved >= 0 && moved * kProgressPlaces < range) return;
  // The yield comes before the move, so handlers that run in it still see the old value.
  host_.yield();
  progressBar.value = value;
  notifyChanged();
}

void Form1::stepProgressThrough(int first, int last) {
  for (int64_t value = first; value <= last;) {
    stepProgress(static_cast<int>(value));
    // The next value stepProgress may take (the bar now stands at `value`
    // or below): the first that moves the bar far enough, or the bar's end
    // if that comes sooner; on a bar without a range, any.
    const int64_t range = int64_t{progressBar.max} - progressBar.min;
    // The division rounds up to the smallest move that is taken. For a range of 53771 it gives
    // (53771 + 999) / 1000 = 54: a move of 53 makes 53000 and would be passed over, 54 makes
    // 54000.
    const int64_t moving = progressBar.value + (std::max<int64_t>(range, 0) + kProgressPlaces - 1) / kProgressPlaces;
    // At least one further each time, so the loop ends even where the bar's end is already behind.
    // The 64-bit counter can also go past a `last` that is the largest int.
    value = std::max(value + 1, std::min<int64_t>(moving, progressBar.max));
  }
}

void Form1::endProgress() {
  // Only the visibility goes; the range and the value stay readable until the next beginProgress.
  progressBar.visible = false;
  lblprogress.visible = false;
  setBusyPointer(false);
  notifyChanged();
}

void Form1::selectOption(Control& option) {
  // The group is found by the address of the button, so a copy of one matches neither group and
  // changes no check.
  for (std::vector<Control>* group : {&modeOptions, &formatOptions}) {
    const bool inGroup = std::any_of(group->begin(), group->end(), [&](const Control& c) { return &c == &option; });
    if (!inGroup) continue;
    for (Control& c : *group) c.checked = &c == &option;
  }
  // Read after the checks are set, since the mode comes from them. A change of format passes here
  // too and leaves the field as the mode has it.
  txtarpeggio.enabled = ReadSettingsBesideSection().mode == PolyMode::kArpeggio;
  settingsChanged();
}

void Form1::setChecked(Control& box, bool checked) {
  box.checked = checked;
  settingsChanged();
}

void Form1::editField(Control& field, std::string text) {
  field.caption = std::move(text);
  settingsChanged();
}

namespace {

// The index of the checked option of a group; the first when none is.
size_t Checked(const std::vector<Control>& options) {
  const auto checked = std::find_if(options.begin(), options.end(), [](const Control& c) { return c.checked; });
  return checked == options.end() ? 0 : static_cast<size_t>(checked - options.begin());
}

}  // namespace

Result<ConversionSettings> Form1::ReadSettings() const {
  const Result<Section> section = ReadSection(txtfrom.caption, txtto.caption);
  // A bad From or To ends the reading here, before any other control is looked at.
  if (!section) return section.error();
  ConversionSettings settings = ReadSettingsBesideSection();
  settings.section = *section;
  return settings;
}

ConversionSettings Form1::ReadSettingsBesideSection() const {
  ConversionSettings settings;
  settings.tracks = lsttracks2.items();
  settings.division = LeadingNumber(txtduree.caption);
  settings.addOctaves = LeadingNumber(txtoct.caption);
  settings.mode = kPolyModes[Checked(modeOptions)].mode;
  // A time that is no whole number from 1 to 1000 reads as 0, which Convert refuses.
  settings.arpeggioMs = ArpeggioMs(txtarpeggio.caption).value_or(0);
  settings.separateRepeats = chkseparate.checked;
  settings.format = chosenFormat();
  return settings;
}

ChannelFormat Form1::chosenFormat() const { return kChannelFormats[Checked(formatOptions)].format; }

void Form1::mnuOpen_Click() {
  // A second Open while the intake waits (for the work folder or its tool)
  // would use the work files of the first; it is ignored.
  if (intakeRunning_) return;
  // Run before the intake, so that a cancelled or failed Open leaves no song in view, and again
  // when memory runs out, because the tables may then be half filled.
  const auto emptyTables = [this] {
    Combo1.clear();
    replaceListing({});
    ClearTrackList();
    // list2, list4 and List3 refer to members of conversion, so this empties them as well. The
    // captions below are written from the emptied conversion and must come after it.
    conversion = {};
    converted = false;
    lblsettings.visible = false;
    lsttracks.clear();
    lsttracks2.clear();
    trackDetails.clear();
    roll = {};
    ++rollRevision;
    // The figures beside the specified ones belong to the song before.
    txtheard.caption = HeardText(conversion.heard);
    txtrepeats.caption = RepeatsText(conversion);
    txtsize.warning.clear();
    lblwarnings.caption.clear();
    lblwarnings.warning.clear();
    lblwarnings.visible = false;
  };
  emptyTables();
  cmdAdd.enabled = false;
  cmddel.enabled = false;
  try {
    LoadMidiFile();
    // Without event lines the window title and Frame1 stay as LoadMidiFile left them. Quit during
    // one of its yields sets ended_, and then nothing more is listed.
    if (!list1.empty() && !ended_) {
      // Track listing.
      Frame1.enabled = true;
      cmdfit.enabled = true;
      SeekTracks();
      cmddel.enabled = false;
      // SelectMelody searches lsttracks by text, so the list has to be filled before it is called.
      for (const auto& track : Combo1.items()) lsttracks.add(track);
      SelectMelody();
      cmdAdd.enabled = true;
      caption = std::string(kAppTitle) + " (" + midiBaseName + ")";
      // Reached only with events listed, so a file that could not be used does not enter the
      // recent files.
      recentFiles.add(songPath_);
    }
  } catch (const std::bad_alloc&) {
    // Nothing of the file stays: the window goes on as after a failed Open.
    emptyTables();
    endProgress();
    host_.messageBox("There is not enough memory to open this file.", Icon::Stop);
    cmdconvert.enabled = mnuSave.enabled = cmddel.enabled = cmdAdd.enabled = Frame1.enabled = cmdfit.enabled = false;
  }
  notifyChanged();
}

const ListingRows& Form1::listingRows() {
  // The returned reference holds until replaceListing drops the rows; list1 must therefore not be
  // changed in any other way, or stale rows would be given out.
  if (!listingRows_) listingRows_.emplace(list1);
  return *listingRows_;
}

void Form1::replaceListing(Listing lines) {
  list1 = std::move(lines);
  listingRows_.reset();
}

void Form1::SelectMelody() {
  for (const TrackDetails& details : trackDetails) {
    if (details.role != TrackRole::kMelody) continue;
    // The position is looked up by text because a sorted list does not keep the order of
    // trackDetails. If the melody is no longer in "Tracks", nothing is selected here, a case Fit
    // tests for.
    for (int i = 0; i < lsttracks.count(); ++i) {
      if (lsttracks.at(i) == details.track) lsttracks.select(i);
    }
  }
}

StepTable Form1::listnotes() const { return StepsOfPairs(List3.names, List3.pairs); }

const TrackDetails* Form1::detailsOf(const std::string& track) const {
  for (const TrackDetails& details : trackDetails) {
    // Points into trackDetails, so it holds only until that list changes, as when the next Open
    // clears it.
    if (details.track == track) return &details;
  }
  return nullptr;
}

void Form1::openDropped(const std::string& path) {
  // Only when File > Open could be chosen: not while a command runs.
  if (!mnu_file.enabled || !mnuOpen.enabled) return;
  dropped_ = FileChoice{path, Utf8Path(path).filename().string()};
  mnuOpen_Click();
  // Also needed when mnuOpen_Click returned at once: the file would otherwise wait and be taken by
  // a later Open in place of its dialog.
  dropped_.reset();
}

void Form1::mnuRecent_Click(size_t index) {
  if (index >= recentFiles.paths().size()) return;
  // A copy, because both removing the entry and opening the file change the list it comes from.
  const std::string path = recentFiles.paths()[index];
  std::error_code error;
  // With the error code the call does not throw; a path that cannot be examined gives false and is
  // treated as gone.
  if (!std::filesystem::is_regular_file(Utf8Path(path), error)) {
    recentFiles.remove(path);
    notifyChanged();
    host_.messageBox("The file " + path + " is no longer there; it is taken off the recent files.", Icon::Exclamation);
    return;
  }
  openDropped(path);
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
  // Set before the host is told, so that an Open waiting in a yield finds it when it goes on.
  ended_ = true;
  host_.endProgram();
}

}  // namespace tonkari
