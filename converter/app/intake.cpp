// The MIDI intake: choose a MIDI file, copy it into the work folder, run the
// MIDI-to-text tool on it and load its event lines into list1.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/form1.h"
#include "host/run_and_wait.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

enum class Intake { Done, Cancelled, Failed };

const Command kMidiTool{"midinote.exe", {"temp.mid", "temp.txt"}};

// The text without its last `n` characters (UTF-8 sequences count as one);
// nothing when it has fewer than `n`.
std::optional<std::string> DropLastCharacters(const std::string& text, int n) {
  size_t end = text.size();
  for (int dropped = 0; dropped < n; ++dropped) {
    if (end == 0) return std::nullopt;
    --end;
    // Step back over UTF-8 continuation bytes to the start of the character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  return text.substr(0, end);
}

bool RemoveIfFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return true;
  return fs::remove(path, ec);
}

}  // namespace

void Form1::LoadMidiFile() {
  const fs::path work = workFolder();
  std::ifstream listing;
  bool pointerSet = false;

  const auto run = [&]() -> Intake {
    const auto choice = host_.openFileDialog(
        {"Open MIDI file", "MIDI files (*.mid)|*.mid|All files (*.*)|*.*", 1, "mid", programFolder_, ""});
    if (!choice) return Intake::Cancelled;
    if (!RemoveIfFile(work / "temp.mid") || !RemoveIfFile(work / "temp.txt")) return Intake::Failed;
    const auto base = DropLastCharacters(choice->name, 4);
    if (!base) return Intake::Failed;
    midiBaseName = *base;
    std::error_code ec;
    if (!fs::copy_file(choice->path, work / "temp.mid", fs::copy_options::overwrite_existing, ec))
      return Intake::Failed;
    if (!host_.setCurrentFolder(work.string())) return Intake::Failed;

    // While the tool runs the window stays usable: commands that would read
    // half-filled tables or leave stale results are held off meanwhile.
    const bool saveEnabled = mnuSave.enabled;
    cmdconvert.enabled = mnuSave.enabled = cmdAdd.enabled = cmddel.enabled = false;
    notifyChanged();
    intakeRunning_ = true;
    const StartResult tool = RunAndWait(host_, kMidiTool);
    intakeRunning_ = false;
    mnuSave.enabled = saveEnabled;
    if (ended_) return Intake::Cancelled;  // the program is closing
    if (!tool.started) return Intake::Failed;

    list1.clear();
    listing.open(work / "temp.txt", std::ios::binary);
    if (!listing) return Intake::Failed;
    setBusyPointer(pointerSet = true);
    Result<Listing> lines = ReadListing(listing);
    if (!lines) return Intake::Failed;
    list1 = std::move(*lines);
    listing.close();
    setBusyPointer(pointerSet = false);
    if (!RemoveIfFile(work / "temp.mid")) return Intake::Failed;
    cmdconvert.enabled = false;
    txtsize.caption = "0 octet";
    return Intake::Done;
  };

  const Intake result = run();
  if (result == Intake::Done) return;
  listing.close();
  // A listing cut short by a read error must not pass for a whole one.
  list1.clear();
  if (pointerSet) setBusyPointer(false);
  if (result == Intake::Failed) host_.messageBox("The selected file is not valid, want try again.", Icon::Stop);
  cmdconvert.enabled = false;
  mnuSave.enabled = false;
  cmddel.enabled = false;
  cmdAdd.enabled = false;
  Frame1.enabled = false;
}

}  // namespace tonkari
