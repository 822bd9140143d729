// CreateOutputData: writes the channel source into the work folder's folder
// of shown sources and shows it in the text viewer.
#include <algorithm>

#include "app/form1.h"
#include "output/channel_emitter.h"
#include "output/channel_source.h"
#include "output/source_file.h"

namespace tonkari {

void Form1::CreateOutputData() {
  beginProgress("Create data in output file...", 0, std::max(2, List3.count()), 1);
  const std::string path = ShownSource::pathIn(workFolder(), midiBaseName + ExtensionFor(ChosenFormat(*this)));
  WholeFileWriter file(path);
  const bool written = WriteChannelSource(*this, [&](int row) { stepProgress(std::max(row, progressBar.min)); },
                                          [&](std::string_view block) { return file.write(block); }) &&
                       file.commit();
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

}  // namespace tonkari
