// The command line of vpack: -89|-92 [-v] -e EXT LISTFILE NAME FOLDER.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tivar/tivar.h"

namespace vpack {

struct Options {
  std::optional<tivar::Calculator> calculator;  // the last of -89 / -92 given
  bool verbose = false;                         // -v
  std::string tag;                              // after -e
  std::string list_file;
  std::string name;
  std::string folder;
};

inline constexpr const char* kUsage =
    "Usage: vpack <-89 | -92> [-v] -e <extension> <listfile> <name> <folder>\n"
    "\n"
    "       -89  ....  generate TI89 variable\n"
    "       -92  ....  generate TI92 variable\n"
    "       -v   ....  list what is packed\n"
    "\n"
    "       packs the files named in <listfile>, one per line, into the custom\n"
    "       variable <folder>\\<name> with the given 3-character <extension>;\n"
    "       the output file is <name>.89y or <name>.9xy\n";

// Reads args (without the program name). Returns false when they are
// unusable: error then holds the line to print, or is empty when the usage
// text is due.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace vpack
