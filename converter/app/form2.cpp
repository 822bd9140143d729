/*
 * Runs the player dialog, from option and file buttons to a finished player file. Command1_Click
 * starts a build and reports how it ended, while Build does the work in order: checks, save
 * dialog, reading the channels with the tempo question, then BuildPlayer under the work folder
 * lock. Steps hand back an Outcome: Stopped means the user has already been told or has cancelled
 * the tempo, and Failed leads to the general error message with reason_ below it. Handlers that
 * change controls end in Changed so that a view can refresh.
 */
#include "app/form2.h"

#include <algorithm>
#include <optional>

#include "host/work_folder.h"
#include "output/player_build.h"
#include "output/player_input.h"
#include "output/player_source.h"
#include "output/source_file.h"
#include "platform/text.h"

namespace tonkari {
namespace {

TextBox MakeTextBox(std::string label, std::size_t maxLength, std::string text = {}) {
  TextBox box;
  box.caption = std::move(text);
  box.label = std::move(label);
  box.maxLength = maxLength;
  return box;
}

}  // namespace

// The fallback for dialogFolder_ reads the member programFolder_, because the parameter has been
// moved from by then. This relies on programFolder_ being declared before dialogFolder_ in the
// class.
Form2::Form2(Host& host, std::string programFolder, std::string dialogFolder)
    : txtfile(MakeTextBox("File name in calculator :", kPlayerNameLength, std::string(kDefaultPlayerName))),
      txt_name(MakeTextBox("Name of the song :", kPlayerTextLength)),
      txt_description(MakeTextBox("Description :", kPlayerTextLength)),
      txt_autor(MakeTextBox("Author :", kPlayerTextLength)),
      txt_compositor(MakeTextBox("Compositor :", kPlayerTextLength)),
      txt_commentaires(MakeTextBox("Comments :", 0)),
      host_(host),
      programFolder_(std::move(programFolder)),
      dialogFolder_(dialogFolder.empty() ? programFolder_ : std::move(dialogFolder)) {}

std::string Form2::workFolder() const { return WorkFolder(programFolder_); }

// Calling an empty std::function throws, so a form without a view skips the call.
void Form2::Changed() {
  if (onChanged) onChanged();
}

void Form2::Form_Load() { opt_stereo_Click(); }

void Form2::opt_mono_Click() {
  opt_mono.checked = true;
  opt_stereo.checked = false;
  cmd_file2.enabled = txt_file2.enabled = false;
  Changed();
}

void Form2::opt_stereo_Click() {
  opt_stereo.checked = true;
  opt_mono.checked = false;
  cmd_file2.enabled = txt_file2.enabled = true;
  Changed();
}

void Form2::cmd_file1_Click() { ChooseChannelFile(txt_file1); }
void Form2::cmd_file2_Click() { ChooseChannelFile(txt_file2); }

// Cancelling keeps the earlier path and triggers no refresh. Only the path is stored here; the
// channel is read when a build starts.
void Form2::ChooseChannelFile(TextBox& target) {
  FileDialogRequest request;
  request.title = "Open Assembly File";
  request.defaultExt = "asm";
  request.filter = "Assembly files (*.asm)|*.asm|All files (*.*)|*.*";
  request.initialFolder = dialogFolder_;
  if (std::optional<FileChoice> choice = host_.openFileDialog(request)) {
    target.caption = choice->path;
    Changed();
  }
}

void Form2::Command2_Click() {
  if (building_) return;
  closed_ = true;
  Changed();
}

void Form2::SetBuilding(bool building) {
  building_ = building;
  Command1.enabled = Command2.enabled = !building;
  Changed();
}

void Form2::Command1_Click() {
  if (building_) return;
  SetBuilding(true);
  // A cancelled save dialog fails without setting a reason, so one left from an earlier build
  // would otherwise be shown again.
  reason_.clear();
  const Outcome outcome = Build();
  created_ = outcome == Outcome::Done;
  // The work folder is free again before a message waits for the user.
  if (created_) {
    host_.messageBox(PlayerCreatedMessage(title_), Icon::Information, "File created...");
  } else if (outcome == Outcome::Failed) {
    std::string message(kPlayerBuildFailed);
    if (!reason_.empty()) message += "\n\n" + reason_;
    host_.messageBox(message, Icon::Stop, "Process aborded");
  }
  SetBuilding(false);
}

Form2::Outcome Form2::Build() {
  if (!IsCalculatorName(txtfile.caption)) {
    host_.messageBox(kCalculatorNameRefused, Icon::Stop);
    return Outcome::Stopped;
  }
  // What keeps the channels from one player file is said before any file name is asked.
  std::vector<std::string> files = {txt_file1.caption};
  // Anything but mono counts as stereo; ReadInputs and AskTempo use the same test.
  if (!opt_mono.checked) files.push_back(txt_file2.caption);
  const PlayerChannelCheck check = CheckPlayerChannels(files, Texts());
  if (!check.tooLarge.empty()) {
    host_.messageBox(check.tooLarge, Icon::Stop);
    return Outcome::Stopped;
  }
  // Differing tempos only bring a warning, and the build goes on.
  if (!check.tempos.empty()) host_.messageBox(check.tempos, Icon::Exclamation);
  FileDialogRequest request;
  request.title = "Save a file 9xy ou 89y";
  request.defaultExt = "9xy";
  request.filter = "Files TI-92 Plus (*.9xy)|*.9xy|Files TI-89 (*.89y)|*.89y|All files (*.*)|*.*";
  request.initialFolder = dialogFolder_;
  request.fileName = txtfile.caption;
  std::optional<FileChoice> choice = host_.saveFileDialog(request);
  if (!choice) return Outcome::Failed;
  title_ = choice->name;
  // Cuts the title off the end of the path: "/out/song.89y" has 13 characters and "song.89y" 8,
  // which leaves "/out/". The min keeps the unsigned subtraction from wrapping when the title is
  // longer than the path.
  folder_ = choice->path.substr(0, choice->path.size() - std::min(title_.size(), choice->path.size()));

  // This has to follow the save dialog, since the packed file joins the calculator name to the
  // title's extension: "temp" with "song.asm" would give temp.asm, a work file of the build.
  if (std::optional<std::string> refusal = PlayerNameRefusal(txtfile.caption, title_)) {
    host_.messageBox(*refusal, Icon::Stop);
    return Outcome::Stopped;
  }
  PlayerBuild build;
  if (Outcome read = ReadInputs(build.source); read != Outcome::Done) return read;
  // Taken after ReadInputs, so other windows are not kept waiting while the tempo question is
  // open.
  WorkFolderLock lock(workFolder());
  if (Outcome taken = TakeWorkFolder(lock); taken != Outcome::Done) return taken;
  build.workFolder = workFolder();
  build.variableName = txtfile.caption;
  build.title = title_;
  build.destination = folder_ + title_;
  build.tempBinTimeout = tempBinTimeout;
  build.toolTimeout = toolTimeout;
  const Result<std::uintmax_t> built = BuildPlayer(host_, build);
  return built ? Outcome::Done : FailBecause(built.error().message);
}

// Both the size check and the build take their texts from here, so they count the same bytes. A
// comment of "one\r\ntwo" becomes "one\ntwo".
std::array<std::string, 5> Form2::Texts() const {
  return {txt_name.caption, txt_description.caption, txt_autor.caption, txt_compositor.caption,
          WithoutCarriageReturns(txt_commentaires.caption)};
}

Form2::Outcome Form2::TakeWorkFolder(WorkFolderLock& lock) {
  const WorkFolderLock::Outcome taken = lock.take(host_, workFolderWait);
  if (taken == WorkFolderLock::Outcome::kTaken) return Outcome::Done;
  host_.messageBox(WithUserFolderProblem(lock.message(taken), ChooseWorkFolder(programFolder_)), Icon::Stop);
  return Outcome::Stopped;
}

Form2::Outcome Form2::ReadInputs(PlayerSource& source) {
  source.stereo = !opt_mono.checked;
  if (txt_file1.caption.empty() || (source.stereo && txt_file2.caption.empty())) {
    // What was generated so far stays in temp.asm.
    WorkFolderLock lock(workFolder());
    // If the folder stays busy, that message replaces the one about the missing file.
    if (TakeWorkFolder(lock) != Outcome::Done) return Outcome::Stopped;
    WriteWorkFile((Utf8Path(workFolder()) / "temp.asm").string(), PlayerSourceHead());
    // Released by hand because the lock would otherwise last until the message is dismissed.
    lock.release();
    host_.messageBox(source.stereo ? "No file specified for the channel n°1 or for the channel n°2."
                                   : "No file specified for the channel n°1.",
                     Icon::Stop);
    return Outcome::Stopped;
  }
  // The tempo is asked from the first line before the label line is looked for.
  const Result<std::vector<std::string>> first = ReadChannelLines(txt_file1.caption);
  if (!first) return FailBecause(first.error().message);
  // An empty file has no first line for front() below. ChannelData refuses fewer than two lines,
  // so its error is there to be read.
  if (first->empty()) return FailBecause(ChannelData(*first, txt_file1.caption).error().message);
  if (Outcome asked = AskTempo(first->front(), source.tempo); asked != Outcome::Done) return asked;
  const Result<std::vector<std::string>> data1 = ChannelData(*first, txt_file1.caption);
  if (!data1) return FailBecause(data1.error().message);
  source.channel1 = *data1;
  if (source.stereo) {
    const Result<std::vector<std::string>> data2 = ReadChannelData(txt_file2.caption);
    if (!data2) return FailBecause(data2.error().message);
    source.channel2 = *data2;
  }
  source.texts = Texts();
  return Outcome::Done;
}

Form2::Outcome Form2::AskTempo(const std::string& tempoLine, std::string& tempo) {
  const Result<std::string> suggestion = TempoSuggestion(tempoLine, !opt_mono.checked);
  if (!suggestion) return FailBecause(suggestion.error().message);
  tempo = host_.inputBox("Tempo (bpm) for the song :", "Set tempo", *suggestion);
  // An empty answer counts as cancelling and stops quietly, so it is tested before IsTempoAnswer,
  // whose refusal of "12.5" or "70000" shows a message.
  if (tempo.empty()) return Outcome::Stopped;
  if (!IsTempoAnswer(tempo)) {
    host_.messageBox(kTempoRefused, Icon::Stop);
    return Outcome::Stopped;
  }
  return Outcome::Done;
}

// Stores the reason for Command1_Click to show and returns Failed, so a caller can leave in one
// statement.
Form2::Outcome Form2::FailBecause(std::string reason) {
  reason_ = std::move(reason);
  return Outcome::Failed;
}

}  // namespace tonkari
