#include "cli/subcommands.h"

namespace tonkari {

std::span<const Subcommand> Subcommands() {
  // Add a subcommand here as {"name", RunName}, with RunName in its own file.
  return {};
}

}  // namespace tonkari
