#pragma once
// Model of the main window `form1`: its controls, the results of its steps,
// text lists, the MIDI base name and the progress display, with every
// command handler and step routine. The steps are thin adapters: they read
// the controls, call the engine and write captions and results. The Qt
// window is a view of it; tests drive it through a ScriptedHost.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls.h"
#include "app/recent_files.h"
#include "core/text_list.h"
#include "engine/channel.h"
#include "engine/conversion.h"
#include "engine/figures.h"
#include "engine/listing.h"
#include "engine/listing_rows.h"
#include "engine/merge.h"
#include "engine/roll.h"
#include "engine/track_details.h"
#include "engine/note_table.h"
#include "engine/walk.h"
#include "host/host.h"
#include "host/work_folder_lock.h"
#include "output/shown_source.h"

namespace tonkari {

class Form1 {
 public:
  explicit Form1(Host& host);
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // --- event handlers ---
  void mnuOpen_Click();
  // Opens a file dropped on the window, as File > Open does with it chosen.
  void openDropped(const std::string& path);
  // Opens entry `index` of the File menu's recent files; a file that is no
  // longer there is said and taken off the list.
  void mnuRecent_Click(size_t index);
  void mnuSave_Click();
  void mnuQuit_Click();
  void mnuAbout_Click();
  void cmdconvert_Click();
  void cmdfit_Click();
  void cmdplayer_Click();
  void cmdAdd_Click();
  void cmddel_Click();
  void lsttracks_DblClick();
  void lsttracks2_DblClick();
  void Form_Unload();

  // --- step routines ---
  void LoadMidiFile();
  void SeekTracks();
  void ChangeDataFormat();
  void ClearTrackList();
  void CreateTrackList();
  void PrepareTimeline();
  void ConvertData();
  void OptimizeData();
  void CreateOutputData();

  // Characters of `text_` from `debut` (from 1) up to the first TAB or space.
  static std::string ExtractData(int16_t debut, std::string_view text_);

  // --- progress display ---
  // Shows the label with `message` and the bar with the given range and value,
  // and sets the hourglass.
  void beginProgress(std::string_view message, int min, int max, int value);
  // Lets the window system process events, then moves the bar; a value
  // that moves it less than 1 / kProgressPlaces of its range does neither.
  void stepProgress(int value);
  static constexpr int kProgressPlaces = 1000;
  // stepProgress of every value from `first` to `last` in turn, called only
  // for the values it takes: a loop of many short items pays for the few.
  void stepProgressThrough(int first, int last);
  // Hides bar and label and restores the normal pointer.
  void endProgress();
  void setBusyPointer(bool busy);

  // Selects one option button and clears the others of its group.
  void selectOption(Control& option);
  // The user typed `text` into an adjustment field.
  void editField(Control& field, std::string text);
  // The user checked or cleared a check box.
  void setChecked(Control& box, bool checked);
  // The settings of the controls, read once for a conversion: the tracks of
  // "Convert tracks", the adjustments, the PolyNotes mode and the data type;
  // an error when "From (s):" and "To (s):" do not give a section.
  Result<ConversionSettings> ReadSettings() const;
  // The same without the section, which a roll of the whole song does not use.
  ConversionSettings ReadSettingsBesideSection() const;
  // The format of the data type option: the output steps write the channel
  // in the one chosen when they run.
  ChannelFormat chosenFormat() const;

  // The piano roll: the converted channel over the notes it was made from,
  // with the conversion's own settings; before any conversion, the notes of
  // the tracks in "Convert tracks" at the current settings.
  void UpdateRoll();
  // After a change of the settings: the roll follows them before any
  // conversion; after one, the hint says that the shown result is older.
  void settingsChanged();
  // Whether the controls no longer give the settings of the shown conversion.
  bool settingsDiffer() const;

  // Called after handlers and progress changes so that a view can refresh.
  std::function<void()> onChanged;
  void notifyChanged();
  // Whether a HeldChanges lives: a view told of a change then shows it at
  // the next yield or message box, or when the hold ends.
  bool changesHeld() const { return changesHeld_ > 0; }

  Host& host() { return host_; }
  // Program folder, and its work folder (WorkFolder of host/work_folder.h).
  const std::string& programFolder() const { return programFolder_; }
  std::string workFolder() const;
  // Where the dialogs for channel and player files start (DialogFolder of
  // host/work_folder.h, with the folder of the song chosen last).
  std::string dialogFolder() const;
  // How long Open waits for another window to free the work folder.
  std::chrono::milliseconds workFolderWait = kWorkFolderWait;
  // Set by Quit and closing: the front end should end.
  bool ended() const { return ended_; }

  // The option buttons of the modes and of the formats, from their tables.
  static std::vector<Control> ModeOptions();
  static std::vector<Control> FormatOptions();

  // --- window ---
  std::string caption;
  Control mnu_file{"&File"}, mnuOpen{"&Open"}, mnuSave{"&Save"}, mnuBarre1{"-"}, mnuQuit{"&Quit"};
  Control mnuAbout{"&About"};
  Control Frame4{"Convert tracks"};
  Control cmdAdd{">"}, cmddel{"Delete"}, cmdconvert{"Convert"};
  Control cmdfit{"Fit"};  // beside Convert: chooses the settings that fit a player file, then converts
  Control Frame3{"Management of PolyNotes"};
  // One option button per PolyNotes mode, in the order of kPolyModes.
  std::vector<Control> modeOptions = ModeOptions();
  Control &opt1 = modeOptions[0], &opt2 = modeOptions[1], &opt3 = modeOptions[2], &opt4 = modeOptions[3];
  // The Arpeggio mode's time: usable only while that mode is chosen.
  Control txtarpeggio{std::to_string(kDefaultArpeggioMs), "Arpeggio (ms):"};
  Control Frame1{"Adjustments"};
  Control txttempo1{"0", "Midi tempo (bpm):"}, txttempo2{"0", "Tonkari tempo:"};
  Control txtduree{"3.0", "Division of duration:"}, txtoct{"2", "Add octaves:"};
  Control txtfrom{"", "From (s):"}, txtto{"", "To (s):"};  // the section of the song; empty: the whole song
  Control chkseparate{"Separate repeated notes"};  // a check box, off at first
  Control Frame2{"Additional information"};
  Control txtlose{"0", "Notes lost during conversion:"};
  Control txtheard{"0 of 0", "Notes heard:"};
  Control txtrepeats{"Repeated notes merged: 0"};  // the whole figure, as RepeatsText writes it
  Control Frame5{"", "Data type :"};
  // One option button per channel format, in the order of kChannelFormats.
  std::vector<Control> formatOptions = FormatOptions();
  Control &opt_asm = formatOptions[0], &opt_c = formatOptions[1];
  Control txtsize{"0 octet", "Data Size:"};
  // Under the track lists: what the MIDI-to-text tool found wrong with the
  // file in view, the first finding in the caption and all of them as the
  // warning; hidden when it found nothing.
  Control lblwarnings{""};
  Control lbllimit{""};  // what keeps the channel from a player file, as text; empty when nothing
  Control lblfit{""};    // what the last Fit chose, one line
  Control cmdplayer{"Made file for Tonkari Player"};
  Control lblprogress{""};
  // Shown while the settings differ from those of the conversion shown.
  Control lblsettings{"Settings changed: press Convert to update"};
  ProgressBar progressBar;  // `ProgressBar`
  bool busyPointer = false;

  // --- lists, and the results of the steps ---
  TextList lsttracks{true};   // label "Tracks"
  TextList lsttracks2{true};  // label "Convert tracks"
  static constexpr std::string_view kTracksLabel = "Tracks";
  static constexpr std::string_view kConvertTracksLabel = "Convert tracks";
  // The rows each track list shows wherever the screen has room for them.
  static constexpr int kTrackListRows = 16;
  std::vector<TrackDetails> trackDetails;  // name, instrument, notes and range of every track listed
  // The details of a listed track (by its text); nothing when unknown.
  const TrackDetails* detailsOf(const std::string& track) const;
  // Selects the melody track in "Tracks", so that ">" moves it; nothing
  // moves by itself.
  void SelectMelody();
  TextList Combo1;  // track texts: of the listing after Open, to convert during Convert
  Listing list1;    // the listing's event lines; replaced through replaceListing
  // The last conversion: its settings, figures and tables, which the tables
  // of the steps name.
  Conversion conversion;
  bool converted = false;  // whether `conversion` is complete and shown
  NoteTable& list2 = conversion.table;                  // the note table of the tracks converted
  std::vector<ActiveNote>& list4 = conversion.sounding;  // the notes sounding when the walk ended
  Channel& List3 = conversion.channel;                   // the channel
  Roll roll;                                             // the piano roll the window shows
  // One name per step: the channel's pairs, each as many steps as it lasts.
  // Built when asked for, since the channel holds the same steps.
  StepTable listnotes() const;
  int rollRevision = 0;           // counts the changes of `roll`, so a view redraws it only when it changed

  std::string midiBaseName;
  // The MIDI files opened last, newest first, for the File menu.
  RecentFiles recentFiles;
  // Channel source last shown in the text viewer (output/).
  ShownSource shownSource;

 private:
  // The rows of every track of list1.
  const ListingRows& listingRows();
  // list1 becomes `lines`, and its rows are read again when next needed.
  void replaceListing(Listing lines);

  Host& host_;
  std::string programFolder_;
  std::string songFolder_;  // folder of the MIDI file chosen last
  std::string songPath_;    // the MIDI file chosen last
  bool ended_ = false;
  int changesHeld_ = 0;                     // HeldChanges living
  std::optional<ListingRows> listingRows_;  // the rows of list1, read at their first use
  bool intakeRunning_ = false;         // guards Open against re-entry during the tool's wait
  std::optional<FileChoice> dropped_;  // a dropped file, taken by the next intake instead of the dialog

  friend class HeldChanges;
};

// Holds the view's refreshes while it lives: a command's steps change the
// model many times, and the window shows the whole of it when the command
// ends (and at the yields and message boxes on the way), not after each.
class HeldChanges {
 public:
  explicit HeldChanges(Form1& form) : form_(form) { ++form_.changesHeld_; }
  ~HeldChanges() {
    if (--form_.changesHeld_ == 0) form_.notifyChanged();
  }
  HeldChanges(const HeldChanges&) = delete;
  HeldChanges& operator=(const HeldChanges&) = delete;

 private:
  Form1& form_;
};

// Progress of an engine loop shown in the window's bar: the window system
// processes pending events, then the bar moves.
class FormProgress final : public Progress {
 public:
  explicit FormProgress(Form1& form) : form_(form) {}
  void advance(int value) override { form_.stepProgress(value); }

 private:
  Form1& form_;
};

}  // namespace tonkari
