// tonkari-convert's work: list the tracks of a MIDI file, or convert the
// chosen tracks and write the channel source.
#pragma once

#include <string>
#include <vector>

namespace tonkari {

// Runs tonkari-convert with the arguments after the program name; the
// program folder holds the work folder bin/. Returns the exit status.
int RunConvertCommandLine(const std::vector<std::string>& args, const std::string& programFolder);

}  // namespace tonkari
