#pragma once

#include <QMainWindow>
#include <QTimer>
#include <memory>

#include "app/preview_player.h"
#include "audio_output.h"

#include "main_window_widgets.h"

namespace tonkari {
class Form1;
class QtHost;
}  // namespace tonkari

// The main window: a view of the Form1 model. It shows the model's state
// and passes every command and edit on to the model's handlers.
class MainWindow : public QMainWindow {
 public:
  // `preview` plays the audio previews (the system's output by default).
  MainWindow(tonkari::Form1& form, tonkari::QtHost& host,
             std::unique_ptr<tonkari::AudioOutput> preview = MakeSystemAudioOutput());
  ~MainWindow() override;

  const MainWindowWidgets& widgets() const { return w_; }
  // Shows the whole state of the model.
  void refresh();
  // Opens `path` (a MIDI file named on the command line) once the event
  // loop runs, as a dropped file opens.
  void openAtStart(const QString& path);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A MIDI file dropped on the window is opened.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // No larger at least than the screen the window is on.
  void fitScreen();
  void connectCommands();
  void connectPreview();
  // Shows the preview as it plays, following it on a timer until it ends.
  void showPlayback();
  void connectEdits();
  void modelChanged();
  // The File menu's entries of the model's recent files.
  void showRecentFiles();
  // The size and place the window had when it last closed, fitted to the
  // screen it is on now; kept in the user's settings when it closes.
  void restorePlacement();
  void savePlacement();

  tonkari::Form1& form_;
  tonkari::QtHost& host_;
  MainWindowWidgets w_;
  // A change made while a step runs waits for the step's next yield.
  bool refreshPending_ = false;
  // Set while the view writes into widgets, so their signals are not taken
  // for user input.
  bool refreshing_ = false;
  tonkari::PreviewPlayer preview_;
  int shownRollRevision_ = -1;  // the model's roll revision the roll view shows
  QTimer playback_;  // moves the roll's position while a preview plays
};
