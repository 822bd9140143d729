// Names derived from the name of a chosen file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tonkari {

// The MIDI base name of a file name without folder: the name without its
// extension ("Song.mid" and "Song.midi" give "Song", "a.b.mid" gives "a.b",
// a name without a dot stays whole); nothing when that leaves no name.
std::optional<std::string> MidiBaseName(std::string_view fileName);

}  // namespace tonkari
