/*
 * Builds a calculator player file and checks its inputs beforehand. BuildPlayer writes temp.asm
 * into the work folder; Builder then clears old results, runs the build step for temp.bin, runs
 * the packer and copies the packed file to the destination. A step that fails returns an Error
 * with a text for the user, and that ends the build. The functions for channel lines, sizes and
 * tempos need no build, so a caller can refuse or warn early.
 */
#include "output/player_build.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/numbers.h"
#include "engine/figures.h"
#include "host/error_capture.h"
#include "host/run_and_wait.h"
#include "output/player_input.h"
#include "output/source_file.h"
#include "platform/text.h"
#include "tivar/file_write.h"

namespace tonkari {
namespace fs = std::filesystem;
namespace {

// Nothing means the file could not be opened or read; an empty file gives an empty string.
std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

void RemoveIfPresent(const fs::path& path) {
  // The overload with an error code does not throw: a missing file is a normal case, and other
  // failures are ignored.
  std::error_code ignored;
  fs::remove(path, ignored);
}

std::string WithoutBlanksAround(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // For " 93 " first is 1 and the last non-blank is at 2, so 2 + 1 - 1 = 2 characters are taken.
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The file the packer writes into the work folder: the variable name and the
// title's extension.
fs::path PackedName(std::string_view variableName, std::string_view title) {
  return Utf8Path(std::string(variableName) + "." + TitleExtension(title));
}

// The build step by the name of its file on this system (build.sh or build.bat).
const std::string& BuildStepName() {
  static const std::string name = ProgramFileName("build.bat");
  return name;
}

// One build: the steps after temp.asm is written, in the work folder.
class Builder {
 public:
  Builder(Host& host, const PlayerBuild& build)
      : host_(host),
        build_(build),
        packed_(Utf8Path(build.workFolder) / PackedName(build.variableName, build.title)),
        tempBin_(Utf8Path(build.workFolder) / "temp.bin") {}

  // Clears what an earlier build left, builds, and clears up again.
  Result<std::uintmax_t> Run();

 private:
  Result<std::uintmax_t> BuildAndCopy();
  std::optional<Error> Assemble();
  Result<std::string> Pack();
  // Runs a tool of the build; the error says why it could not start or
  // that it was ended at the time limit.
  std::optional<Error> RunTool(const Command& command, const std::string& shownName);
  bool WaitForTempBin();

  Host& host_;
  const PlayerBuild& build_;
  const fs::path packed_;
  const fs::path tempBin_;
};

Result<std::uintmax_t> Builder::Run() {
  const fs::path destination = Utf8Path(build_.destination);
  // Results of an earlier build must not pass for this one's. A packed file
  // that is the destination itself is set aside and put back if this build fails.
  std::error_code error;
  // When either file does not exist, equivalent gives false, and the error code keeps it from
  // throwing.
  const bool packedIsDestination = fs::equivalent(packed_, destination, error);
  fs::path setAside;
  RemoveIfPresent(tempBin_);
  if (packedIsDestination) {
    // An empty path from CreateSideFile means no side file; otherwise the rename puts the earlier
    // packed file in its place.
    setAside = tivar::CreateSideFile(packed_);
    if (!setAside.empty()) fs::rename(packed_, setAside, error);
    if (setAside.empty() || error) {
      // The side file is removed here because this return skips the cleanup further down.
      if (!setAside.empty()) RemoveIfPresent(setAside);
      return Error{"the earlier " + packed_.filename().string() + " cannot be set aside in the work folder."};
    }
  } else {
    RemoveIfPresent(packed_);
  }
  Result<std::uintmax_t> built = BuildAndCopy();
  // The build's own files go, whatever came of it; temp.asm stays.
  RemoveIfPresent(tempBin_);
  // After a success packed_ is the new destination file and stays, and just the old copy goes.
  // After a failure the old file comes back under its name, over whatever the packer left. In the
  // remaining case the packed file was an intermediate and goes.
  if (packedIsDestination && built) RemoveIfPresent(setAside);
  else if (packedIsDestination) fs::rename(setAside, packed_, error);
  else RemoveIfPresent(packed_);
  return built;
}

Result<std::uintmax_t> Builder::BuildAndCopy() {
  if (std::optional<Error> failed = Assemble()) return *failed;
  Result<std::string> bytes = Pack();
  if (!bytes) return bytes.error();
  // The destination is replaced only once the new file is complete.
  if (!WriteWholeFile(build_.destination, *bytes)) return Error{WriteFailureMessage(build_.destination)};
  return static_cast<std::uintmax_t>(bytes->size());
}

std::optional<Error> Builder::Assemble() {
  // The tool is named without a folder, so the work folder must be current before it starts.
  if (!host_.setCurrentFolder(build_.workFolder)) return Error{"the work folder is missing: " + build_.workFolder};
  // Must exist before the tool starts to catch its messages, and stays until the function returns.
  const ErrorCapture output(build_.workFolder, ErrorCapture::Streams::kErrorsAndOutput);
  if (std::optional<Error> failed = RunTool(Command{"build.bat", {}}, BuildStepName())) return failed;
  // The tool having ended is not enough: temp.bin must have content.
  if (WaitForTempBin()) return std::nullopt;
  // A build step may say why on either stream.
  std::string line = output.firstErrorLine();
  if (line.empty()) line = output.firstOutputLine();
  return Error{line.empty() ? BuildStepName() + " wrote no data to temp.bin." : line};
}

Result<std::string> Builder::Pack() {
  host_.setCurrentFolder(build_.workFolder);
  const ErrorCapture output(build_.workFolder, ErrorCapture::Streams::kErrorsAndOutput);
  const Command pack{"vpack.exe", {"-" + CalculatorOption(build_.title), "-v", "-e", "mus", "mixlist.txt",
                                   build_.variableName, "main"}};
  if (std::optional<Error> failed = RunTool(pack, pack.program)) return *failed;
  // Success is judged by whether the packed file can be read, not by what the packer printed.
  if (std::optional<std::string> read = ReadWholeFile(packed_)) return std::move(*read);
  // Its standard output logs what it packed (-v): never the reason.
  const std::string line = output.firstErrorLine();
  return Error{line.empty() ? "vpack.exe wrote no " + packed_.filename().string() + "." : line};
}

std::optional<Error> Builder::RunTool(const Command& command, const std::string& shownName) {
  // One call both starts the tool and limits its run. A normal end is no error here, and the
  // callers judge the result by its files.
  const RunOutcome run = RunAndWaitAtMost(host_, command, build_.toolTimeout);
  if (run.end == RunEnd::kNotStarted) return Error{run.startError};
  if (run.end == RunEnd::kTimedOut) {
    // The limit counts milliseconds: 1500 gives 1.5 seconds.
    return Error{shownName + " was still running after " +
                 PlainDecimal(static_cast<double>(build_.toolTimeout.count()) / 1000) + " seconds and was ended."};
  }
  return std::nullopt;
}

bool Builder::WaitForTempBin() {
  const auto deadline = std::chrono::steady_clock::now() + build_.tempBinTimeout;
  for (;;) {
    std::error_code missing;
    const std::uintmax_t size = fs::file_size(tempBin_, missing);
    // No file at all ends the wait at once; a file that is still empty may yet be filled, so it is
    // looked at again about every 100 ms until the deadline.
    if (missing) return false;
    if (size > 0) return true;
    // The deadline is checked after the size, so even a zero timeout looks once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    host_.yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

std::string PlayerCreatedMessage(std::string_view title) {
  return "The file " + std::string(title) +
         " is created. You must send file in the calculator and play with Tonkari Player.";
}

std::string WithoutCarriageReturns(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

std::optional<std::string> PlayerNameRefusal(std::string_view variableName, std::string_view title) {
  // The name is checked first because the file name below is made from it.
  if (!IsCalculatorName(variableName)) return std::string(kCalculatorNameRefused);
  // The packer writes its file into the work folder: never over a file of the program.
  const std::string packed = PackedName(variableName, title).string();
  if (!IsProgramWorkFile(packed)) return std::nullopt;
  return "The file name in calculator and the extension give " + packed +
         ", a file of the program's work folder: choose another name or extension.";
}

Result<std::vector<std::string>> ReadChannelLines(const std::string& path) {
  if (std::optional<std::vector<std::string>> lines = ReadChannelFile(path)) return std::move(*lines);
  std::error_code error;
  // The reason is sought just after a failed read, to tell a missing file from an unreadable one.
  if (!fs::exists(Utf8Path(path), error)) return Error{"channel file not found: " + path};
  return Error{"channel file cannot be read: " + path};
}

Result<std::vector<std::string>> ChannelData(const std::vector<std::string>& lines, const std::string& path) {
  if (lines.size() < kChannelHeaderLines) return Error{"not a channel file (fewer than two lines): " + path};
  // A file with just its header lines passes and gives an empty list.
  return std::vector<std::string>(lines.begin() + kChannelHeaderLines, lines.end());
}

Result<std::vector<std::string>> ReadChannelData(const std::string& path) {
  const Result<std::vector<std::string>> lines = ReadChannelLines(path);
  if (!lines) return lines.error();
  return ChannelData(*lines, path);
}

PlayerChannelCheck CheckPlayerChannels(const std::vector<std::string>& files, const std::array<std::string, 5>& texts) {
  const bool stereo = files.size() > 1;
  std::size_t bytes = 0;
  std::vector<std::string> tempos;
  for (const std::string& file : files) {
    // A file not chosen, unreadable or too short ends the check with both messages empty: such
    // files are not judged here.
    if (file.empty()) return {};
    const std::optional<std::vector<std::string>> lines = ReadChannelFile(file);
    if (!lines || lines->size() < kChannelHeaderLines) return {};
    bytes += ChannelDataBytes(*lines);
    // A tempo that is no number is said by the build in its place.
    const std::optional<std::string> tempo = WholeTempo(TempoText(lines->front()));
    if (!tempo) return {};
    tempos.push_back(*tempo);
  }
  PlayerChannelCheck check;
  // A total equal to kPlayerDataBytes still fits.
  const std::size_t data = PlayerDataBytes(bytes, texts);
  if (data > kPlayerDataBytes) {
    check.tooLarge = (stereo ? "The two channels take " + std::to_string(bytes) + " bytes together"
                             : "The channel takes " + std::to_string(bytes) + " bytes") +
                     ", and the player file would hold " + std::to_string(data) + " with the texts, more than the " +
                     std::to_string(kPlayerDataBytes) + " it can" + (stereo ? " (a stereo file holds both)" : "") +
                     ": convert again with a larger division of duration, fewer tracks or a shorter section.";
  }
  // Each file has added one tempo by now, so both entries exist; the texts from WholeTempo are
  // compared, not the raw lines.
  if (stereo && tempos[0] != tempos[1]) {
    check.tempos = "The two channels have different Tonkari tempos (" + tempos[0] + " and " + tempos[1] +
                   "), but the player plays both at the one tempo asked next: convert them with the same division "
                   "of duration for both to keep their speed.";
  }
  return check;
}

Result<std::string> TempoSuggestion(const std::string& tempoLine, bool stereo) {
  const std::string suggestion = TempoText(tempoLine);
  // A single channel gets its tempo text as it stands, even if it is no number; stereo needs one
  // that WholeTempo accepts.
  if (!stereo) return suggestion;
  if (std::optional<std::string> whole = WholeTempo(suggestion)) return std::move(*whole);
  return Error{"the tempo of the first channel file is not a number: " + WithoutBlanksAround(suggestion)};
}

Result<std::uintmax_t> BuildPlayer(Host& host, const PlayerBuild& build) {
  const std::string source = (Utf8Path(build.workFolder) / "temp.asm").string();
  // A failed write ends here, before the builder removes earlier results or starts a tool.
  if (!WriteWorkFile(source, PlayerSourceText(build.source))) return Error{WriteFailureMessage(source)};
  return Builder(host, build).Run();
}

}  // namespace tonkari
