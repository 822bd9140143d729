/*
 * Sorts the command line into calculator flags and positional arguments in one pass, then assigns
 * the positionals to fields by their place. Flags may stand anywhere among them. The pass stops at
 * the first fault, so a failed result can hold a partly filled Arguments, and the status has to be
 * checked first.
 */
#include "varwrap/arguments.h"

namespace varwrap {
namespace {

constexpr std::size_t kMinArguments = 3;
constexpr std::size_t kRequiredPositionals = 3;  // extension, input file, name
constexpr std::size_t kMaxPositionals = 4;       // and the folder

}  // namespace

ParseResult ParseArguments(const std::vector<std::string>& args) {
  ParseResult result;
  // This count comes before any look at the options, so a lone "-x" gives kUsage, not
  // kInvalidOption.
  if (args.size() < kMinArguments) {
    result.status = ParseStatus::kUsage;
    return result;
  }
  Arguments& arguments = result.arguments;
  std::vector<std::string> positionals;
  for (const std::string& arg : args) {
    if (arg == "-89") {
      arguments.calculator = tivar::Calculator::Ti89;
    } else if (arg == "-92") {
      arguments.calculator = tivar::Calculator::Ti92Plus;
    } else if (arg.starts_with('-')) {
      result.status = ParseStatus::kInvalidOption;
      result.invalid_option = arg;
      return result;
    } else if (positionals.size() == kMaxPositionals) {
      result.status = ParseStatus::kUsage;
      return result;
    } else {
      positionals.push_back(arg);
    }
  }
  if (!arguments.calculator || positionals.size() < kRequiredPositionals) {
    result.status = ParseStatus::kUsage;
    return result;
  }
  arguments.extension = positionals[0];
  arguments.input_file = positionals[1];
  arguments.name = positionals[2];
  if (positionals.size() == kMaxPositionals) arguments.folder = positionals[3];
  return result;
}

}  // namespace varwrap
