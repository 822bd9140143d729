// tonkari-convert player: builds a Tonkari Player file with the same build
// as the player dialog.
#pragma once

#include <string>
#include <vector>

namespace tonkari {

// Runs with the arguments after "player"; returns the exit status.
int RunPlayerCommand(const std::vector<std::string>& args, const std::string& programFolder);

}  // namespace tonkari
