#pragma once

#include <cstddef>
#include <string>

namespace midinote {

// A problem found while reading a MIDI file: what is wrong and where.
// Used both for errors (the file cannot be read) and warnings (it was read
// with a repair).
struct Diagnostic {
  std::string what;    // what is wrong, e.g. "variable-length number longer than 4 bytes"
  std::string chunk;   // chunk type ("MThd", "MTrk", ...), empty outside any chunk
  int track = 0;       // 1-based MTrk chunk number, 0 when not in a track
  std::size_t offset = 0;  // byte offset from the start of the file

  // One line: what, then the place, e.g.
  // "data byte 0x3c with no running status (MTrk chunk, track 2, byte offset 130)".
  std::string Message() const;
};

}  // namespace midinote
