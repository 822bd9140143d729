// Packing the files of a list into one calculator variable file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "options.h"

namespace vpack {

// Names of the list file: one per line, blank lines skipped, a CR before the
// line feed dropped. Relative names are taken from the list file's folder.
// Returns an empty text on success, otherwise the error line.
std::string ReadList(const std::string& list_file, std::vector<std::string>& names);

// Writes <name>.89y or <name>.9xy holding the named files one after the
// other; an existing file is replaced only once the new one is complete.
// Progress lines go to log when verbose. Returns an empty text on success,
// otherwise the error line.
std::string Pack(const Options& options, std::string& log);

}  // namespace vpack
