#pragma once
// The host services of the window program, provided by Qt: message boxes,
// file dialogs, the input box, modal forms, yielding and the busy pointer.
// The operating-system services come from PosixHost.

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include <QMetaObject>

#include "host/posix_host.h"
#include "qt_preferences.h"

class QWidget;

namespace tonkari {

class QtHost : public PosixHost {
 public:
  // Shows a model form modally as a dialog over `parent`; returns when it closes.
  using FormView = std::function<void(ModalForm& form, QWidget* parent)>;

  explicit QtHost(std::string programFolder);
  ~QtHost() override;

  // The main window: parent of dialogs and owner of the busy pointer.
  void setMainWindow(QWidget* window) { mainWindow_ = window; }
  // The dialog that shows forms named `formName` ("frmAbout", "Form2").
  void registerFormView(std::string formName, FormView view);
  // Runs before pending events are processed (at a yield or a message box),
  // so the window can show
  // the model's latest state.
  std::function<void()> beforeYield;
  // Yields less than this after the events were last processed (by a yield
  // or by the event loop) are skipped (tests set 0).
  std::chrono::milliseconds yieldInterval = kYieldInterval;
  // Set once the program was asked to end.
  bool ending() const { return ending_; }
  // Ends the process on the spot; used when the end is asked while a step
  // runs (inside one of its yields), so the step does not go on behind the
  // closed window. Tests replace it.
  std::function<void()> endAtOnce;

  std::string inputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) override;
  // The MIDI file's open dialog asked to start in the program folder starts
  // instead in the folder the program was started from, where the user's
  // songs are. Other dialogs start where they ask.
  std::optional<FileChoice> openFileDialog(const FileDialogRequest& request) override;
  std::optional<FileChoice> saveFileDialog(const FileDialogRequest& request) override;
  void showModal(ModalForm& form) override;
  // Processes pending events, unless they were processed less than
  // `yieldInterval` ago.
  void yield() override;
  void setBusyPointer(bool busy) override;
  // Hides every window. Outside a step it leaves every event loop and the
  // program ends through main; inside a step it runs `endAtOnce`.
  void endProgram() override;
  // The user's settings, kept by QSettings.
  Preferences& preferences() override { return preferences_; }

 protected:
  void showMessage(const Message& message) override;

 private:
  QWidget* mainWindow_ = nullptr;
  QtPreferences preferences_;
  std::string startFolder_;
  std::map<std::string, FormView, std::less<>> formViews_;
  static std::chrono::steady_clock::time_point Now();
  std::chrono::steady_clock::time_point lastYield_{};  // when events were processed last
  QMetaObject::Connection loopAwake_;                  // sets lastYield_ when the event loop wakes
  bool ending_ = false;
  int yieldDepth_ = 0;  // yields in progress: a step is running
};

}  // namespace tonkari
