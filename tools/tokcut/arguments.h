// Command line of tokcut.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tokcut {

struct Options {
  bool quiet = false;      // -quiet: no banner, no success line
  bool verbose = false;    // -v: progress lines
  bool start_hex = false;  // -sh
  bool end_hex = false;    // -eh
  std::string input_file;
  std::string output_file;
  std::string start_token;
  std::optional<std::string> end_token;
};

// The options, or nothing when the usage text is due: fewer than three
// arguments, a fifth non-flag argument, or no input, output or start token.
std::optional<Options> ParseArguments(const std::vector<std::string>& args);

}  // namespace tokcut
