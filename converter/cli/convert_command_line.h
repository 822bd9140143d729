// tonkari-convert's work: list the tracks of a MIDI file, or convert the
// chosen tracks and write the channel source.
#pragma once

#include <string>
#include <vector>

namespace tonkari {

// Runs tonkari-convert with the arguments after the program name. The song
// is read in this process, as the work folder's midinote reads it. Returns
// the exit status.
int RunConvertCommandLine(const std::vector<std::string>& args);

}  // namespace tonkari
