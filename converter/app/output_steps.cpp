// The channel source of the main window: shown in the text viewer after
// Convert (CreateOutputData) and saved by File > Save.
#include <algorithm>

#include "app/convert_command.h"
#include "app/form1.h"
#include "output/channel_emitter.h"
#include "output/source_file.h"

namespace tonkari {
namespace {

// Writes the source of List3 in `format` into `path`, whole or not at all;
// the progress steps through every channel row first.
bool WriteChannelSource(Form1& form, ChannelFormat format, const std::string& path, tivar::Links links) {
  form.stepProgressThrough(1, static_cast<int>(form.List3.size()));
  WholeFileWriter file(path, links);
  BlockWriter out([&](std::string_view block) { return file.write(block); });
  InfoOf(format).write({form.txttempo2.caption, form.List3}, out);
  return out.finish() && file.commit();
}

}  // namespace

void Form1::CreateOutputData() {
  beginProgress("Create data in output file...", 0, std::max(2, static_cast<int>(List3.size())), 1);
  const ChannelFormat format = chosenFormat();
  bool ready = false;
  const std::string path =
      ShownSource::pathIn(workFolder(), midiBaseName + std::string(InfoOf(format).extension), ready);
  // A work file: whatever holds its name is replaced, never followed.
  const bool written = ready && WriteChannelSource(*this, format, path, tivar::Links::kReplace);
  endProgress();
  if (!written) {
    host().messageBox(WriteFailureMessage(path), Icon::Stop);
    return;
  }
  // The file stays until the next source replaces it (or the window goes),
  // so the viewer never opens a missing file.
  shownSource.replace(path);
  const StartResult viewer = host().startProgram(Command{"notepad.exe", {path}});
  if (!viewer.started) {
    shownSource.discard();
    host().messageBox("The text viewer could not be started to show the file '" + path + "'.", Icon::Stop);
  }
}

void Form1::mnuSave_Click() {
  const ChannelFormat format = chosenFormat();
  const ChannelFormatInfo& info = InfoOf(format);
  FileDialogRequest request;
  request.title = "Save data in file...";
  request.filter = SaveFilter();
  request.filterIndex = static_cast<int>(&info - kChannelFormats.data()) + 1;
  request.defaultExt = info.extension.substr(1);
  request.initialFolder = dialogFolder();
  request.fileName = midiBaseName + std::string(info.extension);
  const std::optional<FileChoice> choice = host().saveFileDialog(request);
  if (!choice) return;

  bool written = false;
  {
    // Rows are written with events processed in between: no other command may start.
    CommandLock lock(*this);
    beginProgress("Create data in output file...", 1, static_cast<int>(List3.size()), 1);
    written = WriteChannelSource(*this, format, choice->path, tivar::Links::kFollow);
    endProgress();
  }
  if (!written) {
    host().messageBox(WriteFailureMessage(choice->path), Icon::Stop);
    return;
  }
  host().messageBox(SavedMessage(choice->name), Icon::Information);
}

}  // namespace tonkari
