#include "cli/subcommands.h"

#include "cli/player_command.h"

namespace tonkari {

std::span<const Subcommand> Subcommands() {
  // Add a subcommand here as {"name", RunName}, with RunName in its own file.
  static constexpr Subcommand kSubcommands[] = {{"player", RunPlayerCommand}};
  return kSubcommands;
}

}  // namespace tonkari
