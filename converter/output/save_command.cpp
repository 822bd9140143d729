// File > Save: writes the channel source into a file the user chooses.
#include "app/convert_command.h"
#include "app/form1.h"
#include "output/channel_emitter.h"
#include "output/channel_source.h"
#include "output/source_file.h"

namespace tonkari {

// Asks for a path, writes the rows through a WholeFileWriter and reports the outcome; a cancelled
// dialog ends the command before any file is touched.
void Form1::mnuSave_Click() {
  const ChannelFormat format = ChosenFormat(*this);
  const bool assembler = format == ChannelFormat::kAsm;
  FileDialogRequest request;
  request.title = "Save data in file...";
  request.filter = "Assembly files (*.asm)|*.asm|Header files (*.h)|*.h|All files (*.*)|*.*";
  // Counts from 1 in the order of the filter above: 1 is *.asm, 2 is *.h.
  request.filterIndex = assembler ? 1 : 2;
  request.defaultExt = assembler ? "asm" : "h";
  request.initialFolder = programFolder();
  request.fileName = midiBaseName + ExtensionFor(format);
  const std::optional<FileChoice> choice = host().saveFileDialog(request);
  if (!choice) return;

  // Declared outside the block, so that the lock and the file writer are gone before a message box
  // opens.
  bool written = false;
  {
    // Rows are written with events processed in between: no other command may start.
    CommandLock lock(*this);
    beginProgress("Create data in output file...", 1, List3.count(), 1);
    WholeFileWriter file(choice->path);
    // The commit is reached only when the source was written in full; otherwise the writer goes
    // uncommitted and an existing file keeps its content.
    written = WriteChannelSource(*this, [&](int row) { stepProgress(row); },
                                 [&](std::string_view block) { return file.write(block); }) &&
              file.commit();
    endProgress();
  }
  if (!written) {
    host().messageBox(WriteFailureMessage(choice->path), Icon::Stop);
    return;
  }
  host().messageBox("Data as correctly save in file '" + choice->name + "'.", Icon::Information);
}

}  // namespace tonkari
