#pragma once
// The services of the window system and the operating system that the
// window models use, only through `Host`: the Qt and Win32 windows implement
// it, the command line has its ConsoleHost, tests use `ScriptedHost`.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "host/command.h"
#include "host/preferences.h"
#include "host/registry.h"
#include "tonkari_version.h"

namespace tonkari {

inline constexpr std::string_view kAppTitle = "Tonkari MIDI Converter";
inline constexpr int kVersionMajor = TONKARI_VERSION_MAJOR;
inline constexpr int kVersionMinor = TONKARI_VERSION_MINOR;
inline constexpr int kVersionRevision = TONKARI_VERSION_PATCH;
inline constexpr std::string_view kVersionText = TONKARI_VERSION_TEXT;

enum class Icon { None, Stop, Exclamation, Information };

// One message box with a single OK button.
struct Message {
  std::string text;
  std::string title;
  Icon icon = Icon::None;
};

// Settings of an open or save file dialog.
struct FileDialogRequest {
  std::string title;
  std::string filter;         // "description|pattern|description|pattern..."
  int filterIndex = 1;        // first selected filter, from 1
  std::string defaultExt;     // without the dot
  std::string initialFolder;
  std::string fileName;       // suggested name
};

// What a file dialog gives back when not cancelled.
struct FileChoice {
  std::string path;  // full path
  std::string name;  // name without folder
};

// A form shown modally through the host (the About box, the player dialog).
class ModalForm {
 public:
  virtual ~ModalForm() = default;
  virtual std::string_view formName() const = 0;
};

// A process started by `spawnProgram`.
using ProcessId = long;

// Result of starting a program: its process, or why it could not start.
struct StartResult {
  bool started = false;
  ProcessId pid = 0;
  std::string error;  // set when not started
};

// How often a running step lets a window repaint and take input at most:
// steps yield once per item, far more often than a window needs, and each
// repaint of the whole window costs more than a few items. The interval
// counts from the last time the window's events were processed, by a yield
// or by the event loop that started the command: a command shorter than it
// runs without a repaint in its middle.
inline constexpr std::chrono::milliseconds kYieldInterval{50};

class Host {
 public:
  virtual ~Host() = default;

  // --- window system ---
  // Message box; an empty title shows the application title.
  void messageBox(std::string_view text, Icon icon = Icon::None, std::string_view title = {});
  // Input box: the text entered, empty when cancelled.
  virtual std::string inputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) = 0;
  // File dialogs: nothing when cancelled.
  virtual std::optional<FileChoice> openFileDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<FileChoice> saveFileDialog(const FileDialogRequest& request) = 0;
  virtual void showModal(ModalForm& form) = 0;
  // Lets the window system process pending events, then returns. The
  // windows skip yields less than kYieldInterval after events were last
  // processed.
  virtual void yield() = 0;
  // Hourglass (true) or normal mouse pointer of the main window.
  virtual void setBusyPointer(bool busy) = 0;
  // Closes every window and ends the program at once.
  virtual void endProgram() = 0;

  // --- operating system ---
  // Folder of the program, without a final separator.
  virtual std::string programFolder() const = 0;
  virtual std::string currentFolder() const = 0;
  // False when the folder does not exist.
  virtual bool setCurrentFolder(const std::string& folder) = 0;
  // Starts a program in a normal window with the focus, without waiting.
  virtual StartResult startProgram(const Command& command) = 0;
  // Starts a program minimized, without the focus, in the current folder;
  // `RunAndWait` then polls it.
  virtual StartResult spawnProgram(const Command& command) = 0;
  // Whether a process from `spawnProgram` still runs (false once it ended or
  // when it cannot be queried).
  virtual bool isRunning(ProcessId pid) = 0;
  // Waits until a process from `spawnProgram` ends, at most `most`. This
  // version simply sleeps; hosts that can wake at the end override it.
  virtual void waitForExit(ProcessId pid, std::chrono::milliseconds most);
  // Ends a process from `spawnProgram` at once, with what it started that
  // the system lets us end along with it, and reaps it.
  virtual void endProcess(ProcessId pid) = 0;
  virtual const Registry& registry() const = 0;
  // The user's settings store; in memory unless the window system has one.
  virtual Preferences& preferences() { return memoryPreferences_; }

 protected:
  virtual void showMessage(const Message& message) = 0;

 private:
  InMemoryPreferences memoryPreferences_;
};

}  // namespace tonkari
