#pragma once
// Model of the main window `form1`: its controls, the results of its steps,
// text lists, the MIDI base name and the progress display, with every
// command handler and step routine. The steps are thin adapters: they read
// the controls, call the engine and write captions and results. The Qt
// window is a view of it; tests drive it through a ScriptedHost.
//
// Files: form1.cpp (window, Open, Quit, progress), intake.cpp, track_steps.cpp
// (listing, note table, track selection), convert_steps.cpp and
// convert_command.cpp (Convert), output_steps.cpp (the source, Save).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/controls.h"
#include "core/text_list.h"
#include "engine/channel.h"
#include "engine/figures.h"
#include "engine/listing.h"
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
  void mnuSave_Click();
  void mnuQuit_Click();
  void mnuAbout_Click();
  void cmdconvert_Click();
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
  // Lets the window system process events, then moves the bar.
  void stepProgress(int value);
  // Hides bar and label and restores the normal pointer.
  void endProgress();
  void setBusyPointer(bool busy);

  // Selects one option button and clears the others of its group.
  void selectOption(Control& option);
  // The PolyNotes mode of the selected option button.
  PolyMode polyMode() const;

  // The piano roll: the notes of the tracks in "Convert tracks", with the
  // channel over them once converted (preview.cpp).
  void UpdateRoll();

  // Called after handlers and progress changes so that a view can refresh.
  std::function<void()> onChanged;
  void notifyChanged();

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

  // --- window ---
  std::string caption;
  Control mnu_file{"&File"}, mnuOpen{"&Open"}, mnuSave{"&Save"}, mnuBarre1{"-"}, mnuQuit{"&Quit"};
  Control mnuAbout{"&About"};
  Control Frame4{"Convert tracks"};
  Control cmdAdd{">"}, cmddel{"Delete"}, cmdconvert{"Convert"};
  Control Frame3{"Management of PolyNotes"};
  Control opt1{"Alternation"}, opt2{"Average frequency"}, opt3{"first note"}, opt4{"Last note"};
  Control Frame1{"Adjustments"};
  Control txttempo1{"0", "Midi tempo (bpm):"}, txttempo2{"0", "Tonkari tempo:"};
  Control txtduree{"3.0", "Division of duration:"}, txtoct{"2", "Add octaves:"};
  Control txtfrom{"", "From (s):"}, txtto{"", "To (s):"};  // the section of the song; empty: the whole song
  Control Frame2{"Additional information"};
  Control txtlose{"0", "Notes lost during conversion:"};
  Control txtheard{"0 of 0", "Notes heard:"};
  Control Frame5{"", "Data type :"};
  Control opt_asm{"ASM"}, opt_c{"C"};
  Control txtsize{"0 octet", "Data Size:"};
  Control cmdplayer{"Made file for Tonkari Player"};
  Control lblprogress{""};
  ProgressBar progressBar;  // `ProgressBar`
  bool busyPointer = false;

  // --- lists, and the results of the steps ---
  TextList lsttracks{true};   // label "Tracks"
  TextList lsttracks2{true};  // label "Convert tracks"
  static constexpr std::string_view kTracksLabel = "Tracks";
  static constexpr std::string_view kConvertTracksLabel = "Convert tracks";
  std::vector<TrackDetails> trackDetails;  // name, instrument, notes and range of every track listed
  // The details of a listed track (by its text); nothing when unknown.
  const TrackDetails* detailsOf(const std::string& track) const;
  // Selects the melody track in "Tracks", so that ">" moves it; nothing
  // moves by itself.
  void SelectMelody();
  TextList Combo1;                // track texts: of the listing after Open, to convert during Convert
  Listing list1;                  // the listing's event lines
  NoteTable list2;                // the note table of the tracks converted
  NoteTable songNotes;            // list2 as it was before the timeline: the notes in ms
  HeardNotes heard;               // which notes of songNotes the channel plays
  std::vector<ActiveNote> list4;  // the notes sounding when the walk ended
  StepTable listnotes;            // one name per step
  Channel List3;                  // the channel
  Roll roll;                      // the piano roll the window shows
  int rollRevision = 0;           // counts the changes of `roll`, so a view redraws it only when it changed

  std::string midiBaseName;
  // Channel source last shown in the text viewer (output/).
  ShownSource shownSource;

 private:
  Host& host_;
  std::string programFolder_;
  std::string songFolder_;  // folder of the MIDI file chosen last
  bool ended_ = false;
  bool intakeRunning_ = false;         // guards Open against re-entry during the tool's wait
  std::optional<FileChoice> dropped_;  // a dropped file, taken by the next intake instead of the dialog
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
