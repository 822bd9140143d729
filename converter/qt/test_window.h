#pragma once
// The window program without a user: a Qt host whose file dialogs answer
// from a script and whose messages and started programs are recorded, and
// the main window over it. Used by the window tests, the screenshot and the
// window benchmark.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "main_window.h"
#include "qt_host.h"
#include "testing/next_answer.h"
#include "testing/silent_audio_output.h"

class TestHost : public tonkari::QtHost {
 public:
  // Keeps the window's settings in `store` when given, else in memory.
  explicit TestHost(std::string programFolder, tonkari::Preferences* store = nullptr)
      : QtHost(std::move(programFolder)), store_(store ? store : &memoryPreferences_) {}

  // Answers, taken in order; an empty queue cancels the dialog.
  tonkari::FileAnswers openAnswers;
  tonkari::FileAnswers saveAnswers;
  // Called after every yield, skipped or not.
  std::function<void()> onYield;

  std::vector<tonkari::Message> messages;
  std::vector<std::string> started;  // command lines started without waiting
  // No test writes the user's own settings.
  tonkari::Preferences& preferences() override { return *store_; }

  std::optional<tonkari::FileChoice> openFileDialog(const tonkari::FileDialogRequest& request) override;
  std::optional<tonkari::FileChoice> saveFileDialog(const tonkari::FileDialogRequest& request) override;
  tonkari::StartResult startProgram(const tonkari::Command& command) override;
  void yield() override;

 protected:
  void showMessage(const tonkari::Message& message) override { messages.push_back(message); }

 private:
  tonkari::InMemoryPreferences memoryPreferences_;
  tonkari::Preferences* store_;
};

// The model and its window over a TestHost, for one program folder.
struct TestWindow {
  // The window keeps its settings in `store` when given, else in memory.
  explicit TestWindow(const std::string& programFolder, tonkari::Preferences* store = nullptr);

  // Answers the next open dialog with `path` and runs File > Open.
  void open(const std::string& path);
  // Moves every track of "Tracks" into "Convert tracks" by clicking it and ">".
  void chooseAllTracks();
  // Clicks the entry `row` of a list box (double when `twice`).
  static void clickEntry(QListWidget* list, int row, bool twice = false);

  TestHost host;
  tonkari::Form1 form;
  tonkari::SilentAudioOutput* preview;  // owned by the window
  MainWindow window;
};
