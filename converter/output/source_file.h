// Writing a whole source file so that no reader ever sees it half written.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"
#include "tivar/file_write.h"

namespace tonkari {

// Writes a file through a uniquely named side file in its folder, which
// replaces the file when complete (tivar::ReplacingFile: a link of the
// user's is followed, permissions are kept, a device or FIFO is written
// directly). A work file of the window (tivar::Links::kReplace) replaces
// whatever holds its name instead. A writer that is not committed, or whose
// commit fails, leaves no side file behind and keeps whatever the file held.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(const std::string& path, tivar::Links links = tivar::Links::kFollow)
      : file_(Utf8Path(path), links) {}

  // Appends text; false once anything failed.
  bool write(std::string_view text) { return file_.Write(text); }
  // Puts the file in place; false on failure.
  bool commit() { return file_.Commit() == tivar::WriteResult::kOk; }
  // Why it failed, from the system; empty when it did not say.
  std::error_code error() const { return file_.error(); }

 private:
  tivar::ReplacingFile file_;
};

// Writes text to path as a WholeFileWriter does; false on failure.
bool WriteWholeFile(const std::string& path, std::string_view text, tivar::Links links = tivar::Links::kFollow);

// Writes a work file of the window (temp.asm, the source shown): whatever
// another user left under its name is replaced, never followed.
inline bool WriteWorkFile(const std::string& path, std::string_view text) {
  return WriteWholeFile(path, text, tivar::Links::kReplace);
}

// The stop message of a source file that could not be written.
std::string WriteFailureMessage(const std::string& path);

// The message of a channel source saved as the file `name`.
std::string SavedMessage(const std::string& name);

}  // namespace tonkari
