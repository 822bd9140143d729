#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "song.h"

namespace midinote {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // far above any real song

// A MIDI file read from disk as midinote reads it, for midinote itself and
// for a program that takes its tracks in memory: its tracks, ready to list,
// or the one error that refused it; and the warnings of the repairs made.
struct SongFile {
  std::optional<TrackLister> lister;  // when the file was read
  std::string error;                  // when it was not: what and where
  std::vector<std::string> warnings;  // one text a line, in order
};

// Reads `source`; a file over kMaxFileBytes is refused before it is read.
// Messages name the file by its name without folders.
SongFile ReadSongFile(const std::filesystem::path& source);

}  // namespace midinote
