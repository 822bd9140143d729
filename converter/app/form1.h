#pragma once
// Model of the main window `form1`: its controls, hidden working tables,
// text lists, the MIDI base name and the progress display, with every
// command handler and step routine. The Qt window is a view of it; tests
// drive it through a ScriptedHost.
//
// Each step is defined in the file of its subsystem: app/ (window, Open,
// Quit, progress), import/ (intake, parser, note table, track selection),
// convert/ (timeline, reduction, optimization), output/ (source, Save).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/table.h"
#include "core/text_list.h"
#include "host/host.h"
#include "convert/frequency_table.h"
#include "output/shown_source.h"

namespace tonkari {

// One control: caption or text, state, and the caption of the label beside it.
struct Control {
  explicit Control(std::string caption = {}, std::string label = {})
      : caption(std::move(caption)), label(std::move(label)) {}

  std::string caption;
  bool enabled = true;
  bool visible = true;
  bool checked = false;  // option buttons
  std::string label;     // e.g. "Midi tempo (bpm):" beside txttempo1
};

// The progress bar `ProgressBar`.
struct ProgressBar {
  int min = 0;
  int max = 100;
  int value = 0;
  bool visible = false;
};

class Form1 {
 public:
  explicit Form1(Host& host);
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // --- event handlers ---
  void mnuOpen_Click();
  void mnuSave_Click();       // output/
  void mnuQuit_Click();
  void mnuAbout_Click();      // app/about*
  void cmdconvert_Click();    // app/convert_command.cpp
  void cmdplayer_Click();     // output/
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
  void PrepareTimeline();     // convert/
  void ConvertData();         // convert/
  void OptimizeData();        // convert/
  void CreateOutputData();    // output/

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

  // Called after handlers and progress changes so that a view can refresh.
  std::function<void()> onChanged;
  void notifyChanged();

  Host& host() { return host_; }
  // Program folder, and its "bin" work folder.
  const std::string& programFolder() const { return programFolder_; }
  std::string workFolder() const;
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
  Control Frame2{"Additional information"};
  Control txtlose{"0", "Notes lost during conversion:"};
  Control Frame5{"", "Data type :"};
  Control opt_asm{"ASM"}, opt_c{"C"};
  Control txtsize{"0 octet", "Data Size:"};
  Control cmdplayer{"Made file for Tonkari Player"};
  Control lblprogress{""};
  ProgressBar progressBar;  // `ProgressBar`
  bool busyPointer = false;

  // --- lists and hidden tables ---
  TextList lsttracks{true};   // label "Tracks"
  TextList lsttracks2{true};  // label "Convert tracks"
  static constexpr std::string_view kTracksLabel = "Tracks";
  static constexpr std::string_view kConvertTracksLabel = "Convert tracks";
  TextList Combo1;
  TextList TblFreq = FrequencyTable();  // 120 fixed frequencies (convert/)
  Table list1{{"Datas"}};
  Table list2{{"Mode", "Debut", "Durée", "Action", "Octave", "Fin"}};
  Table listnotes{{"Note", "Durée"}};
  Table list4{{"i", "Counter"}};
  Table List3{{"Note", "Durée"}};

  std::string midiBaseName;
  // Channel source last shown in the text viewer (output/).
  ShownSource shownSource;

 private:
  Host& host_;
  std::string programFolder_;
  bool ended_ = false;
  bool intakeRunning_ = false;  // guards Open against re-entry during the tool's wait
};

}  // namespace tonkari
