// The MIDI intake: choose a MIDI file, copy it into the work folder, run the
// MIDI-to-text tool on it and load its event lines into list1.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/form1.h"
#include "core/file_names.h"
#include "host/error_capture.h"
#include "host/native.h"
#include "host/run_and_wait.h"
#include "host/work_folder.h"
#include "host/work_folder_lock.h"
#include "midinote/song_file.h"
#include "output/source_file.h"
#include "platform/text.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

enum class Intake { Done, Cancelled, Failed };

constexpr std::string_view kMidiCopy = "temp.mid";
constexpr std::string_view kListing = "temp.txt";
const Command kMidiTool{"midinote.exe", {std::string(kMidiCopy), std::string(kListing)}};


// Removes a work file, or a link in its place (never what the link names).
bool RemoveIfFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::is_regular_file(status) && !fs::is_symlink(status)) return true;
  return fs::remove(path, ec);
}

// Runs `action` when the scope ends, however it ends.
template <class Action>
class AtScopeEnd {
 public:
  explicit AtScopeEnd(Action action) : action_(std::move(action)) {}
  ~AtScopeEnd() { action_(); }
  AtScopeEnd(const AtScopeEnd&) = delete;
  AtScopeEnd& operator=(const AtScopeEnd&) = delete;

 private:
  Action action_;
};

// Copies the chosen file `song` into the work folder of `place` as `copy`, through a
// new side file there that then replaces whatever holds the name (a link
// someone else planted is never followed). A file larger than the MIDI
// tool reads is refused before any byte is copied, and a file that cannot
// be read is refused with the system's reason. False, with `failure` set to
// the message, when the file is not copied.
bool CopyIntoWorkFolder(const fs::path& song, const std::string& name, const WorkPlace& place, const fs::path& copy,
                        std::string& failure) {
  // What keeps the file from being read goes under the message.
  const auto refuse = [&](const std::string& reason) {
    failure = std::string(kNotValidMessage) + "\n\n" + name + " " + reason;
    return false;
  };
  std::error_code ec;
  if (fs::exists(song, ec) && !fs::is_regular_file(song, ec)) return refuse("is not a file.");
  if (const std::string problem = native::ReadProblem(song); !problem.empty()) {
    return refuse("cannot be read: " + problem + ".");
  }
  if (!fs::is_regular_file(song, ec)) return false;
  std::ifstream in(song, std::ios::binary);
  if (!in) return false;
  const std::string tooLarge =
      "is larger than the " + std::to_string(midinote::kMaxFileBytes >> 20) + " MB a MIDI file may have.";
  const std::uintmax_t size = fs::file_size(song, ec);
  if (size > midinote::kMaxFileBytes) return refuse(tooLarge);
  WholeFileWriter out(copy.string(), tivar::Links::kReplace);
  // A block the size of the file (up to 1 MB): a song is read in one go,
  // and a smaller block is quicker to come by than a whole megabyte.
  std::vector<char> block(static_cast<size_t>(std::clamp<std::uintmax_t>(size + 1, 1, 1 << 20)));
  std::uintmax_t copied = 0;
  bool written = true;
  while (in && written) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto count = static_cast<std::size_t>(in.gcount());
    // The file may have grown since its size was read.
    if ((copied += count) > midinote::kMaxFileBytes) return refuse(tooLarge);
    written = out.write(std::string_view(block.data(), count));
  }
  if (in.bad()) return refuse("cannot be read to its end.");
  if (written && out.commit()) return true;
  const std::string reason = out.error() ? out.error().message() : "it cannot be written there";
  failure = WithUserFolderProblem(
      "The file could not be copied into the work folder " + place.folder + ": " + reason + ".", place);
  return false;
}

// The message for a file that gave no listing: the tool's last ERROR line
// goes below it, naming the user's file instead of the copy it was given.
std::string NotValidMessage(const ErrorCapture& toolErrors, const std::string& fileName) {
  std::string message(kNotValidMessage);
  std::string error = toolErrors.lastLineStartingWith("ERROR:");
  if (error.empty()) return message;
  for (size_t at = 0; (at = error.find(kMidiCopy, at)) != std::string::npos; at += fileName.size()) {
    error.replace(at, kMidiCopy.size(), fileName);
  }
  return message + "\n\n" + error;
}

// Shows on `line` what the MIDI-to-text tool found wrong with the file, from
// its WARNING lines: the first in the caption with how many more there are,
// all of them as the warning (the line's tooltip, in the warning colours).
void ShowFileWarnings(Control& line, const std::vector<std::string>& warnings) {
  constexpr std::string_view kPrefix = "WARNING: ";
  line.visible = !warnings.empty();
  if (warnings.empty()) return;
  line.caption = "This file is damaged: " + warnings.front().substr(kPrefix.size());
  if (warnings.size() > 1) line.caption += " (and " + std::to_string(warnings.size() - 1) + " more)";
  line.warning.clear();
  for (const std::string& warning : warnings) {
    line.warning += (line.warning.empty() ? "" : "\n") + warning.substr(kPrefix.size());
  }
}

}  // namespace

void Form1::LoadMidiFile() {
  const WorkPlace place = ChooseWorkFolder(programFolder_);
  const fs::path work = Utf8Path(place.folder);
  const fs::path midiCopy = work / Utf8Path(kMidiCopy);
  const fs::path listingFile = work / Utf8Path(kListing);
  WorkFolderLock lock(work.string());
  std::ifstream listing;
  bool pointerSet = false;
  bool listingIncomplete = false;
  std::string failure(kNotValidMessage);

  // Ends the intake's use of the work folder: the work files of a failed
  // intake go (the listing only when incomplete), then the lock. They are
  // this window's only while it holds the lock.
  bool done = false;
  const auto leaveWorkFolder = [&] {
    listing.close();
    if (!done && lock.held()) {
      RemoveIfFile(midiCopy);
      if (listingIncomplete) RemoveIfFile(listingFile);
    }
    lock.release();
  };
  const AtScopeEnd leaveAnyway(leaveWorkFolder);

  const auto run = [&]() -> Intake {
    std::optional<FileChoice> choice = std::exchange(dropped_, std::nullopt);
    if (!choice) {
      choice = host_.openFileDialog({"Open MIDI file", "MIDI files (*.mid;*.midi)|*.mid;*.midi|All files (*.*)|*.*", 1,
                                     "mid", programFolder_, ""});
    }
    if (!choice) return Intake::Cancelled;
    songFolder_ = Utf8Path(choice->path).parent_path().string();
    songPath_ = choice->path;

    // While the intake waits, for the work folder and then for the tool,
    // the window stays usable: commands that would read half-filled tables
    // or leave stale results are held off meanwhile.
    const bool saveEnabled = mnuSave.enabled;
    cmdconvert.enabled = cmdfit.enabled = mnuSave.enabled = cmdAdd.enabled = cmddel.enabled = false;
    notifyChanged();
    intakeRunning_ = true;
    const AtScopeEnd waited([&] {
      intakeRunning_ = false;
      mnuSave.enabled = saveEnabled;
    });

    std::error_code ec;
    if (!fs::is_directory(work, ec)) return Intake::Failed;
    const WorkFolderLock::Outcome taken = lock.take(host_, workFolderWait, [this] { return ended_; });
    if (ended_) return Intake::Cancelled;  // the program is closing
    if (taken != WorkFolderLock::Outcome::kTaken) {
      failure = WithUserFolderProblem(lock.message(taken), place);
      return Intake::Failed;
    }
    if (!RemoveIfFile(midiCopy) || !RemoveIfFile(listingFile)) return Intake::Failed;
    const auto base = MidiBaseName(choice->name);
    if (!base) return Intake::Failed;
    midiBaseName = *base;
    if (!CopyIntoWorkFolder(Utf8Path(choice->path), choice->name, place, midiCopy, failure)) return Intake::Failed;
    if (!host_.setCurrentFolder(work.string())) return Intake::Failed;

    const ErrorCapture toolErrors(work.string());
    const StartResult tool = RunAndWait(host_, kMidiTool);
    if (ended_) return Intake::Cancelled;  // the program is closing
    if (!tool.started) return Intake::Failed;
    failure = NotValidMessage(toolErrors, choice->name);

    replaceListing({});
    listing.open(listingFile, std::ios::binary);
    if (!listing) return Intake::Failed;
    setBusyPointer(pointerSet = true);
    Result<Listing> lines = ReadListing(listing);
    if (!lines) {
      listingIncomplete = true;
      return Intake::Failed;
    }
    replaceListing(std::move(*lines));
    ShowFileWarnings(lblwarnings, toolErrors.linesStartingWith("WARNING: "));
    listing.close();
    setBusyPointer(pointerSet = false);
    if (!RemoveIfFile(midiCopy)) return Intake::Failed;
    cmdconvert.enabled = false;
    txtsize.caption = "0 octet";
    txtsize.warning.clear();
    lbllimit.caption.clear();
    lblfit.caption.clear();
    return Intake::Done;
  };

  const Intake result = run();
  done = result == Intake::Done;
  leaveWorkFolder();
  if (done) return;
  // A listing cut short by a read error must not pass for a whole one.
  replaceListing({});
  if (pointerSet) setBusyPointer(false);
  if (result == Intake::Failed) host_.messageBox(failure, Icon::Stop);
  cmdconvert.enabled = false;
  mnuSave.enabled = false;
  cmddel.enabled = false;
  cmdAdd.enabled = false;
  Frame1.enabled = false;
  cmdfit.enabled = false;
}

}  // namespace tonkari
