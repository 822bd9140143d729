// The window program without a user: a host whose file dialogs answer from
// a script and whose messages and started programs are recorded, audio
// outputs that play nothing, and the main window over them. Used by the
// window tests and the window driver.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "audio_output.h"
#include "main_window.h"
#include "modal_dialog.h"
#include "testing/next_answer.h"
#include "testing/silent_audio_output.h"
#include "win32_host.h"

namespace tonkari::win32 {

class TestHost : public Win32Host {
 public:
  // Keeps the window's settings in `store` when given, else in memory.
  explicit TestHost(std::string programFolder, Preferences* store = nullptr)
      : Win32Host(std::move(programFolder)), store_(store ? store : &memoryPreferences_) {}

  // Answers, taken in order; an empty queue cancels the dialog.
  FileAnswers openAnswers;
  FileAnswers saveAnswers;
  // Called after every yield, skipped or not.
  std::function<void()> onYield;

  std::vector<Message> messages;
  std::vector<std::string> started;  // command lines started without waiting

  std::optional<FileChoice> openFileDialog(const FileDialogRequest& request) override;
  std::optional<FileChoice> saveFileDialog(const FileDialogRequest& request) override;
  StartResult startProgram(const Command& command) override;
  void yield() override;
  // No test writes the user's own settings.
  Preferences& preferences() override { return *store_; }

 protected:
  void showMessage(const Message& message) override { messages.push_back(message); }

 private:
  InMemoryPreferences memoryPreferences_;
  Preferences* store_;
};

// A system without an audio device.
class AbsentAudioOutput : public AudioOutput {
 public:
  bool play(std::shared_ptr<const Audio>, int64_t) override { return false; }
  void stop() override {}
  int64_t playedSamples() const override { return 0; }
};

// The model and its window over a TestHost, for one program folder. The
// window is not shown: under wine without a window manager, hiding a shown
// window waits two seconds for one.
struct TestWindow {
  // The window keeps its settings in `store` when given, else in memory.
  explicit TestWindow(const std::string& programFolder,
                      std::unique_ptr<AudioOutput> audio = std::make_unique<SilentAudioOutput>(),
                      Preferences* store = nullptr);

  // Answers the next open dialog with `path` and chooses File > Open.
  void open(const std::string& path);
  // Moves every track of "Tracks" into "Convert tracks" by clicking it and ">".
  void chooseAllTracks();
  // Presses a button of the window as a click does.
  void press(int id);
  // Ctrl + `key` pressed in the window's control `id`, as the message loop delivers it.
  void pressWithControl(int id, WPARAM key);
  // Clicks the entry `row` of a track list (twice for a double click).
  void clickEntry(int list, int row, bool twice = false);
  // The entries of a track list box, as it shows them.
  std::vector<std::string> entries(int list) const;
  SilentAudioOutput* silent() const { return dynamic_cast<SilentAudioOutput*>(&window.audio()); }

  TestHost host;
  Form1 form;
  MainWindow window;
};

// Runs `answer` with each dialog as it shows, for as long as it lives.
class DialogAnswers {
 public:
  explicit DialogAnswers(ModalDialog::ShownHook answer) { ModalDialog::SetShownHook(std::move(answer)); }
  ~DialogAnswers() { ModalDialog::SetShownHook(nullptr); }
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;
};

// Presses the button `id` of a dialog as a click does.
void PressButton(HWND dialog, int id);

// Types `text` into a field as the keyboard does ("\r" for Enter).
void Type(HWND field, std::wstring_view text);

// Processes the pending messages of this thread (a WM_QUIT is taken away).
void PumpMessages();

// A picture of a window: its pixels as COLORREFs, row by row from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The window as the screen shows it, frame and menu included; empty when
// it does not lie wholly on the screen.
Picture ScreenPicture(HWND window);
// What `paint` draws on a white picture of this size.
Picture PaintedPicture(SIZE size, const std::function<void(HDC)>& paint);

}  // namespace tonkari::win32
