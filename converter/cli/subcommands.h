// Subcommands of tonkari-convert: a first argument that names one runs it
// instead of a conversion.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tonkari {

struct Subcommand {
  std::string_view name;
  // Runs with the arguments after the subcommand's name; returns the exit status.
  int (*run)(const std::vector<std::string>& args, const std::string& programFolder);
};

// Every subcommand; each lives in its own file of cli/.
std::span<const Subcommand> Subcommands();

}  // namespace tonkari
