// Writing a whole source file so that no reader ever sees it half written.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace tonkari {

// Writes a file through a temporary file beside it, which is renamed over
// the file when complete. A writer that is not committed, or whose commit
// fails, leaves no temporary file behind and keeps whatever the file held.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(std::string path);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Appends text; false once anything failed.
  bool write(std::string_view text);
  // Puts the file in place; false on failure.
  bool commit();

 private:
  std::string path_;
  std::string partial_;
  std::ofstream out_;
  bool committed_ = false;
};

// Writes text to path as a WholeFileWriter does; false on failure.
bool WriteWholeFile(const std::string& path, std::string_view text);

// The stop message of a source file that could not be written.
std::string WriteFailureMessage(const std::string& path);

}  // namespace tonkari
