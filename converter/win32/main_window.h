// The main window: a view of the Form1 model. It shows the model's state
// and passes every command and edit on to the model's handlers.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "app/controls.h"
#include "app/preview_player.h"
#include "audio_output.h"
#include "dpi.h"
#include "main_controls.h"
#include "main_window_layout.h"
#include "track_list.h"

namespace tonkari {
class Form1;
}

namespace tonkari::win32 {

class RollView;
class Win32Host;
struct MainBinding;

class MainWindow {
 public:
  // `audio` plays the previews (the system's output by default).
  MainWindow(Form1& form, Win32Host& host, std::unique_ptr<AudioOutput> audio = MakeSystemAudioOutput());
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND window() const { return window_; }
  // A control by its id (main_controls.h).
  HWND control(int id) const { return GetDlgItem(window_, id); }
  RollView& roll() const;
  const TrackList& trackList(int id) const { return id == kLsttracks2 ? lsttracks2_ : lsttracks_; }
  AudioOutput& audio() const { return preview_.output(); }

  // Shows the whole state of the model.
  void refresh();
  // Opens `path` once the message loop runs, as a file dropped on the window.
  void openAtStart(std::string path);
  // The tooltip a control shows now: its warning, or its help.
  std::string tipOf(HWND control) const;
  // Lays the window out again at its DPI (after a change of monitor or scale).
  void applyDpi();
  // Makes the client area this many pixels wide and high.
  void resizeClient(int width, int height);
  // Whether the window was maximised when it last closed: it is shown so.
  bool startsMaximized() const { return startsMaximized_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ListHover(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void createMenus();
  void createControls();
  HWND add(const wchar_t* windowClass, std::string_view text, DWORD style, int id, DWORD exStyle = 0);
  void addTips();
  void measureTexts();
  void setFonts();
  void layOut();
  void sizeForOpening();
  // The size and place the window had when it last closed, fitted to the
  // screen it is on now; kept in the user's settings when it closes.
  void restorePlacement();
  void savePlacement() const;

  void command(int id, int code);
  void menuCommand(int id);
  void controlCommand(int id, int code);
  void dropped(HDROP drop);
  LRESULT fieldColours(HDC dc, HWND field, UINT message, WPARAM wParam, LPARAM lParam);
  void minimumSize(MINMAXINFO& limits) const;
  void eraseBackground(HDC dc) const;

  bool usable(const MainBinding& binding) const;
  void showMenus();
  void showRecentFiles();
  void showBindings();
  void showProgress();
  void showPreview();

  // Shows the preview as it plays, following it on a timer until it ends.
  void showPlayback();
  void modelChanged();

  Form1& form_;
  Win32Host& host_;
  PreviewPlayer preview_;
  HWND window_ = nullptr;
  HWND tips_ = nullptr;
  HACCEL shortcuts_ = nullptr;
  HBRUSH warningBrush_ = nullptr;
  Fonts fonts_;
  LayoutTexts texts_;
  TrackList lsttracks_, lsttracks2_;
  std::wstring tipText_;  // the text of the tooltip asked for last; the tooltip reads it after the answer
  // What the controls show now, so that a refresh writes only what changed.
  struct ShownState {
    bool enabled = true, visible = true, checked = false, warned = false;
    std::string text;
    bool operator==(const ShownState&) const = default;
  };
  std::map<int, ShownState> shown_;
  std::string shownCaption_;
  std::array<bool, 5> shownMenus_{true, true, true, true, true};
  HMENU fileMenu_ = nullptr;
  std::vector<std::string> shownRecent_;  // the recent files the File menu lists
  bool shownRecentEnabled_ = true;
  bool startsMaximized_ = false;
  PreviewPlayer::Buttons shownPreview_{true, true, true};
  ProgressBar shownBar_{0, 100, 0, true};  // the bar is made visible
  std::string openingFile_;     // a file named on the command line, opened once the loop runs
  int shownRollRevision_ = -1;  // the model's roll revision the roll view shows
  int hoveredRow_ = -1;         // the track list entry under the pointer, for its tooltip
  bool created_ = false;
  // A change made while a step runs waits for the step's next yield.
  bool refreshPending_ = false;
  // Set while the view writes into controls, so their notifications are not
  // taken for the user's input.
  bool refreshing_ = false;
};

}  // namespace tonkari::win32
