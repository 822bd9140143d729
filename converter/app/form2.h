// Model of the player dialog `Form2`: its controls, and the dialog's side of
// building a calculator player file from one or two assembler channel files
// (the build itself is BuildPlayer of output/player_build.h). The Qt and
// Win32 dialogs are views of it.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/controls.h"
#include "host/host.h"
#include "host/work_folder_lock.h"

namespace tonkari {

struct PlayerSource;

// A text box of the dialog: its text in `caption`, its label in `label`.
struct TextBox : Control {
  std::size_t maxLength = 0;  // characters; 0 for no limit
};

class Form2 : public ModalForm {
 public:
  // The file dialogs start in `dialogFolder` (the program folder when empty).
  Form2(Host& host, std::string programFolder, std::string dialogFolder = {});
  std::string_view formName() const override { return "Form2"; }

  // --- event handlers ---
  void Form_Load();
  void opt_mono_Click();
  void opt_stereo_Click();
  void cmd_file1_Click();
  void cmd_file2_Click();
  void Command1_Click();  // "Created": builds the player file
  void Command2_Click();  // "Close"

  // Called after handlers change controls so that a view can refresh.
  std::function<void()> onChanged;
  // Set by Close: the view should close the dialog.
  bool closed() const { return closed_; }
  // Whether the last build created the player file.
  bool created() const { return created_; }
  // How long the build waits for a non-empty temp.bin.
  std::chrono::milliseconds tempBinTimeout{30000};
  // How long the build step and the packer may each run before they are ended.
  std::chrono::milliseconds toolTimeout{30000};
  // How long the build waits for another window to free the work folder.
  std::chrono::milliseconds workFolderWait = kWorkFolderWait;

  // Where the build runs: the work folder (WorkFolder of host/work_folder.h).
  std::string workFolder() const;
  // File name and folder of the last build's destination (folder keeps its
  // final separator).
  const std::string& chosenTitle() const { return title_; }
  const std::string& chosenFolder() const { return folder_; }

  // --- controls ---
  std::string caption = VersionCaption();
  Control lblheading{"Made file for Tonkari Player"};
  TextBox txtfile, txt_name, txt_description, txt_autor, txt_compositor;
  TextBox txt_commentaires;  // multi-line, in the frame "Comments :"
  Control opt_mono{"Mono"}, opt_stereo{"Stereo"};
  Control cmd_file1{"Channel n°1"}, cmd_file2{"Channel n°2"};
  TextBox txt_file1, txt_file2;  // read-only: set by the open dialogs
  Control Command1{"Created"}, Command2{"Close"};

 private:
  enum class Outcome { Done, Stopped, Failed };

  Outcome Build();
  // The texts of the player file: name, description, author, composer, comments.
  std::array<std::string, 5> Texts() const;
  Outcome ReadInputs(PlayerSource& source);
  Outcome AskTempo(const std::string& tempoLine, std::string& tempo);
  // Takes the work folder's lock for the files the build writes there;
  // Stopped, with the reason shown, when it cannot.
  Outcome TakeWorkFolder(WorkFolderLock& lock);
  // The error path, with the reason shown below its message.
  Outcome FailBecause(std::string reason);
  void ChooseChannelFile(TextBox& target);
  void SetBuilding(bool building);
  void Changed();

  Host& host_;
  std::string programFolder_;
  std::string dialogFolder_;
  std::string title_, folder_;
  std::string reason_;  // why the build took the error path, if known
  bool building_ = false;  // a build yields to the window system: no second one meanwhile
  bool closed_ = false;
  bool created_ = false;
};

}  // namespace tonkari
