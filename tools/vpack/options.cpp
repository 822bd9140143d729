/*
 * Sorts the arguments in one pass into switches and positional words, so options may stand before,
 * between or after the three names, and checks counts and values once the pass is done.
 */
#include "options.h"

namespace vpack {

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  error.clear();
  // Tells a missing -e, which gets the usage text, from an empty value after -e, which gets an
  // error line.
  bool has_tag = false;
  std::vector<const std::string*> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-89") {
      out.calculator = tivar::Calculator::Ti89;
    } else if (arg == "-92") {
      out.calculator = tivar::Calculator::Ti92Plus;
    } else if (arg == "-v") {
      out.verbose = true;
    } else if (arg == "-e") {
      // Takes the next argument whatever it looks like: "-e -v" makes "-v" the tag.
      if (++i == args.size()) return false;
      out.tag = args[i];
      has_tag = true;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "ERROR: invalid option " + arg + "\n";
      return false;
    } else {
      positional.push_back(&arg);
    }
  }
  if (positional.size() != 3 || !out.calculator || !has_tag) return false;
  out.list_file = *positional[0];
  out.name = *positional[1];
  out.folder = *positional[2];
  if (out.tag.size() != tivar::kTagSize) error = "ERROR: invalid extension (" + out.tag + ")\n";
  else if (out.name.empty()) error = "ERROR: empty name\n";
  else if (out.folder.empty()) error = "ERROR: empty folder\n";
  return error.empty();
}

}  // namespace vpack
