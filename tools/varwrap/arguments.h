// Command line of varwrap.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tivar/tivar.h"

namespace varwrap {

// The positional arguments in order: extension, input file, name, folder.
struct Arguments {
  std::optional<tivar::Calculator> calculator;  // the last of -89 / -92 given
  std::string extension;
  std::string input_file;
  std::string name;
  std::optional<std::string> folder;
};

enum class ParseStatus {
  kOk,
  kUsage,          // too few or too many arguments, or one missing
  kInvalidOption,  // an argument starting with "-" other than -89 / -92
};

struct ParseResult {
  ParseStatus status = ParseStatus::kOk;
  Arguments arguments;
  std::string invalid_option;  // set with kInvalidOption
};

// Reads the arguments left to right (program name excluded).
ParseResult ParseArguments(const std::vector<std::string>& args);

}  // namespace varwrap
