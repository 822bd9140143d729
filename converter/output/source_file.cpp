/*
 * Writes a text in one go through WholeFileWriter, and words the messages that report a save.
 */
#include "output/source_file.h"

namespace tonkari {

bool WriteWholeFile(const std::string& path, std::string_view text, tivar::Links links) {
  WholeFileWriter file(path, links);
  // A failed write skips the commit, so the old file stays.
  return file.write(text) && file.commit();
}

std::string SavedMessage(const std::string& name) { return "Data as correctly save in file '" + name + "'."; }

std::string WriteFailureMessage(const std::string& path) {
  return "The file '" + path + "' could not be written; nothing was saved in it.";
}

}  // namespace tonkari
