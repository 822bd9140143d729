#include "tokcut/arguments.h"

namespace tokcut {
namespace {

constexpr std::size_t kMinArguments = 3;
constexpr std::size_t kRequiredPositionals = 3;  // input, output, start token
constexpr std::size_t kMaxPositionals = 4;       // and the end token

// Applies a flag; false when `arg` is no flag (then it is a positional argument).
bool ApplyFlag(Options& options, const std::string& arg) {
  if (arg == "-quiet") {
    options.quiet = true;
    options.verbose = false;
  } else if (arg == "-v") {
    options.verbose = true;
    options.quiet = false;
  } else if (arg == "-sh") {
    options.start_hex = true;
  } else if (arg == "-eh") {
    options.end_hex = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::optional<Options> ParseArguments(const std::vector<std::string>& args) {
  if (args.size() < kMinArguments) return std::nullopt;
  Options options;
  std::vector<std::string> positionals;
  for (const std::string& arg : args) {
    if (ApplyFlag(options, arg)) continue;
    if (positionals.size() == kMaxPositionals) return std::nullopt;
    positionals.push_back(arg);
  }
  if (positionals.size() < kRequiredPositionals) return std::nullopt;
  options.input_file = positionals[0];
  options.output_file = positionals[1];
  options.start_token = positionals[2];
  if (positionals.size() == kMaxPositionals) options.end_token = positionals[3];
  return options;
}

}  // namespace tokcut
