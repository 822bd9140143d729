#include "app/form2.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "core/numbers.h"
#include "engine/figures.h"
#include "host/error_capture.h"
#include "host/run_and_wait.h"
#include "host/work_folder.h"
#include "output/player_input.h"
#include "output/player_source.h"
#include "output/source_file.h"
#include "platform/text.h"
#include "tivar/file_write.h"

namespace tonkari {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kTextLength = 24;

TextBox MakeTextBox(std::string label, std::size_t maxLength, std::string text = {}) {
  TextBox box;
  box.caption = std::move(text);
  box.label = std::move(label);
  box.maxLength = maxLength;
  return box;
}

std::string WithoutCarriageReturns(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

void RemoveIfPresent(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Why a channel file gave no lines.
std::string UnreadableChannelFile(const std::string& path) {
  std::error_code error;
  if (!fs::exists(Utf8Path(path), error)) return "channel file not found: " + path;
  return "channel file cannot be read: " + path;
}

std::string NotAChannelFile(const std::string& path) {
  return "not a channel file (fewer than two lines): " + path;
}

std::string WithoutBlanksAround(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

}  // namespace

Form2::Form2(Host& host, std::string programFolder, std::string dialogFolder)
    : txtfile(MakeTextBox("File name in calculator :", kNameLength, "Myfile")),
      txt_name(MakeTextBox("Name of the song :", kTextLength)),
      txt_description(MakeTextBox("Description :", kTextLength)),
      txt_autor(MakeTextBox("Author :", kTextLength)),
      txt_compositor(MakeTextBox("Compositor :", kTextLength)),
      txt_commentaires(MakeTextBox("Comments :", 0)),
      host_(host),
      programFolder_(std::move(programFolder)),
      dialogFolder_(dialogFolder.empty() ? programFolder_ : std::move(dialogFolder)) {}

std::string Form2::workFolder() const {
  return privateFolder_.empty() ? WorkFolder(programFolder_) : privateFolder_;
}

fs::path Form2::WorkFile(std::string_view name) const { return Utf8Path(workFolder()) / Utf8Path(name); }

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
  reason_.clear();
  const Outcome outcome = Build();
  created_ = outcome == Outcome::Done;
  // The work folder is free again before a message waits for the user.
  if (created_) {
    host_.messageBox("The file " + title_ +
                         " is created. You must send file in the calculator and play with Tonkari Player.",
                     Icon::Information, "File created...");
  } else if (outcome == Outcome::Failed) {
    std::string message = "Error creating file, want try again.";
    if (!reason_.empty()) message += "\n\n" + reason_;
    host_.messageBox(message, Icon::Stop, "Process aborded");
  }
  SetBuilding(false);
}

Form2::Outcome Form2::Build() {
  if (!IsCalculatorName(txtfile.caption)) {
    host_.messageBox(
        "The file name in calculator must have 1 to 8 characters: a letter first, "
        "then letters, digits or \"_\".",
        Icon::Stop);
    return Outcome::Stopped;
  }
  // What keeps the channels from one player file is said before any file name is asked.
  const ChannelCheck check = CheckChannels();
  if (!check.tooLarge.empty()) {
    host_.messageBox(check.tooLarge, Icon::Stop);
    return Outcome::Stopped;
  }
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
  folder_ = choice->path.substr(0, choice->path.size() - std::min(title_.size(), choice->path.size()));

  if (RefusesPackedName()) return Outcome::Stopped;

  PlayerSource source;
  if (Outcome read = ReadInputs(source); read != Outcome::Done) return read;
  WorkFolderLock lock(workFolder());
  if (Outcome taken = TakeWorkFolder(lock); taken != Outcome::Done) return taken;
  if (!WriteWholeFile(WorkFile("temp.asm").string(), PlayerSourceText(source))) {
    return Outcome::Failed;
  }
  return AssembleAndPack();
}

std::array<std::string, 5> Form2::Texts() const {
  return {txt_name.caption, txt_description.caption, txt_autor.caption, txt_compositor.caption,
          WithoutCarriageReturns(txt_commentaires.caption)};
}

Form2::ChannelCheck Form2::CheckChannels() const {
  const bool stereo = !opt_mono.checked;
  std::vector<const TextBox*> files = {&txt_file1};
  if (stereo) files.push_back(&txt_file2);
  std::size_t bytes = 0;
  std::vector<std::string> tempos;
  for (const TextBox* file : files) {
    if (file->caption.empty()) return {};
    const std::optional<std::vector<std::string>> lines = ReadChannelFile(file->caption);
    if (!lines || lines->size() < kChannelHeaderLines) return {};
    bytes += ChannelDataBytes(*lines);
    // A tempo that is no number is said by the build in its place.
    const std::optional<std::string> tempo = WholeTempo(TempoText(lines->front()));
    if (!tempo) return {};
    tempos.push_back(*tempo);
  }
  ChannelCheck check;
  const std::size_t data = PlayerDataBytes(bytes, Texts());
  if (data > kPlayerDataBytes) {
    check.tooLarge = (stereo ? "The two channels take " + std::to_string(bytes) + " bytes together"
                             : "The channel takes " + std::to_string(bytes) + " bytes") +
                     ", and the player file would hold " + std::to_string(data) + " with the texts, more than the " +
                     std::to_string(kPlayerDataBytes) + " it can" + (stereo ? " (a stereo file holds both)" : "") +
                     ": convert again with a larger division of duration, fewer tracks or a shorter section.";
  }
  if (stereo && tempos[0] != tempos[1]) {
    check.tempos = "The two channels have different Tonkari tempos (" + tempos[0] + " and " + tempos[1] +
                   "), but the player plays both at the one tempo asked next: convert them with the same division "
                   "of duration for both to keep their speed.";
  }
  return check;
}

Form2::Outcome Form2::TakeWorkFolder(WorkFolderLock& lock) {
  if (!privateFolder_.empty()) return Outcome::Done;  // no one else builds there
  const WorkFolderLock::Outcome taken = lock.take(host_, workFolderWait);
  if (taken == WorkFolderLock::Outcome::kTaken) return Outcome::Done;
  host_.messageBox(lock.message(taken), Icon::Stop);
  return Outcome::Stopped;
}

Form2::Outcome Form2::ReadInputs(PlayerSource& source) {
  source.stereo = !opt_mono.checked;
  if (txt_file1.caption.empty() || (source.stereo && txt_file2.caption.empty())) {
    // What was generated so far stays in temp.asm.
    WorkFolderLock lock(workFolder());
    if (TakeWorkFolder(lock) != Outcome::Done) return Outcome::Stopped;
    WriteWholeFile(WorkFile("temp.asm").string(), PlayerSourceHead());
    lock.release();
    host_.messageBox(source.stereo ? "No file specified for the channel n°1 or for the channel n°2."
                                   : "No file specified for the channel n°1.",
                     Icon::Stop);
    return Outcome::Stopped;
  }
  // The tempo is asked from the first line before the label line is looked for.
  std::optional<std::vector<std::string>> first = ReadChannelFile(txt_file1.caption);
  if (!first) return FailBecause(UnreadableChannelFile(txt_file1.caption));
  if (first->empty()) return FailBecause(NotAChannelFile(txt_file1.caption));
  if (Outcome asked = AskTempo(first->front(), source.tempo); asked != Outcome::Done) return asked;
  if (first->size() < kChannelHeaderLines) return FailBecause(NotAChannelFile(txt_file1.caption));
  source.channel1.assign(first->begin() + kChannelHeaderLines, first->end());
  if (source.stereo) {
    std::optional<std::vector<std::string>> second = ReadChannelFile(txt_file2.caption);
    if (!second) return FailBecause(UnreadableChannelFile(txt_file2.caption));
    if (second->size() < kChannelHeaderLines) return FailBecause(NotAChannelFile(txt_file2.caption));
    source.channel2.assign(second->begin() + kChannelHeaderLines, second->end());
  }
  source.texts = Texts();
  return Outcome::Done;
}

Form2::Outcome Form2::AskTempo(const std::string& tempoLine, std::string& tempo) {
  std::string suggestion = TempoText(tempoLine);
  if (!opt_mono.checked) {
    std::optional<std::string> whole = WholeTempo(suggestion);
    if (!whole) {
      return FailBecause("the tempo of the first channel file is not a number: " + WithoutBlanksAround(suggestion));
    }
    suggestion = *whole;
  }
  tempo = host_.inputBox("Tempo (bpm) for the song :", "Set tempo", suggestion);
  if (tempo.empty()) return Outcome::Stopped;
  if (!IsTempoAnswer(tempo)) {
    host_.messageBox("The tempo must be a whole number from 1 to 65535.", Icon::Stop);
    return Outcome::Stopped;
  }
  return Outcome::Done;
}

fs::path Form2::PackedFile() const {
  return Utf8Path(workFolder()) / Utf8Path(txtfile.caption + "." + TitleExtension(title_));
}

// The packer writes its file into the work folder under the calculator name
// and the title's extension; that must never be a file of the program.
bool Form2::RefusesPackedName() {
  const std::string packed = PackedFile().filename().string();
  if (!IsProgramWorkFile(packed)) return false;
  host_.messageBox("The file name in calculator and the extension give " + packed +
                       ", a file of the program's work folder: choose another name or extension.",
                   Icon::Stop);
  return true;
}

Form2::Outcome Form2::AssembleAndPack() {
  const fs::path tempBin = WorkFile("temp.bin");
  const fs::path packed = PackedFile();
  const fs::path destination = Utf8Path(folder_ + title_);
  // Results of an earlier build must not pass for this one's. A packed file
  // that is the destination itself is set aside and put back if this build fails.
  std::error_code error;
  const bool packedIsDestination = fs::equivalent(packed, destination, error);
  fs::path setAside;
  RemoveIfPresent(tempBin);
  if (packedIsDestination) {
    setAside = tivar::CreateSideFile(packed);
    if (setAside.empty()) return Outcome::Failed;
    fs::rename(packed, setAside, error);
    if (error) {
      RemoveIfPresent(setAside);
      return Outcome::Failed;
    }
  } else {
    RemoveIfPresent(packed);
  }
  const Outcome outcome = BuildAndCopy(packed, destination);
  // The build's own files go, whatever came of it; temp.asm stays.
  RemoveIfPresent(tempBin);
  if (packedIsDestination && outcome == Outcome::Done) RemoveIfPresent(setAside);
  else if (packedIsDestination) fs::rename(setAside, packed, error);
  else RemoveIfPresent(packed);
  return outcome;
}

Form2::Outcome Form2::BuildAndCopy(const fs::path& packed, const fs::path& destination) {
  if (Outcome assembled = Assemble(); assembled != Outcome::Done) return assembled;
  std::string bytes;
  if (Outcome packedOutcome = Pack(packed, bytes); packedOutcome != Outcome::Done) return packedOutcome;
  // The destination is replaced only once the new file is complete.
  if (!WriteWholeFile(destination.string(), bytes)) return FailBecause(WriteFailureMessage(destination.string()));
  return Outcome::Done;
}

Form2::Outcome Form2::Assemble() {
  const std::string work = workFolder();
  if (!host_.setCurrentFolder(work)) return Outcome::Failed;
  const ErrorCapture output(work, ErrorCapture::Streams::kErrorsAndOutput);
  if (!RunTool(Command{"build.bat", {}})) return Outcome::Failed;
  if (WaitForTempBin()) return Outcome::Done;
  // A build step may say why on either stream.
  std::string line = output.firstErrorLine();
  if (line.empty()) line = output.firstOutputLine();
  return FailBecause(line.empty() ? "build.bat wrote no data to temp.bin." : line);
}

Form2::Outcome Form2::Pack(const fs::path& packed, std::string& bytes) {
  const std::string work = workFolder();
  host_.setCurrentFolder(work);
  const ErrorCapture output(work, ErrorCapture::Streams::kErrorsAndOutput);
  const Command pack{"vpack.exe",
                     {"-" + CalculatorOption(title_), "-v", "-e", "mus", "mixlist.txt", txtfile.caption, "main"}};
  if (!RunTool(pack)) return Outcome::Failed;
  if (std::optional<std::string> read = ReadWholeFile(packed)) {
    bytes = std::move(*read);
    return Outcome::Done;
  }
  // Its standard output logs what it packed (-v): never the reason.
  const std::string line = output.firstErrorLine();
  return FailBecause(line.empty() ? "vpack.exe wrote no " + packed.filename().string() + "." : line);
}

bool Form2::RunTool(const Command& command) {
  const RunOutcome run = RunAndWaitAtMost(host_, command, toolTimeout);
  if (run.end == RunEnd::kNotStarted) reason_ = run.startError;
  if (run.end == RunEnd::kTimedOut) {
    reason_ = command.program + " was still running after " +
              PlainDecimal(static_cast<double>(toolTimeout.count()) / 1000) + " seconds and was ended.";
  }
  return run.end == RunEnd::kEnded;
}

Form2::Outcome Form2::FailBecause(std::string reason) {
  reason_ = std::move(reason);
  return Outcome::Failed;
}

bool Form2::WaitForTempBin() {
  const fs::path tempBin = WorkFile("temp.bin");
  const auto deadline = std::chrono::steady_clock::now() + tempBinTimeout;
  for (;;) {
    std::error_code missing;
    const std::uintmax_t size = fs::file_size(tempBin, missing);
    if (missing) return false;
    if (size > 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    host_.yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace tonkari
