#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "byte_cursor.h"
#include "diagnostic.h"
#include "smf.h"

namespace midinote {

struct ChunkHeader {
  std::string type;         // four characters, e.g. "MTrk"
  std::uint32_t size = 0;   // length field as written
  std::size_t offset = 0;   // offset of the chunk header in the file
};

// Reads a chunk header (type and length) at the cursor; false if fewer than
// 8 bytes remain.
bool ReadChunkHeader(ByteCursor& in, ChunkHeader* out);

// Reads and checks the MThd chunk at the start of the file, leaving the cursor
// on the first chunk after it. A header length that would misalign the chunks
// that follow (a wrong length before an MTrk at the usual place) is replaced
// by 6 with a warning.
bool ReadFileHeader(ByteCursor& in, FileHeader* out, Warnings* warnings,
                    Diagnostic* error);

// Reads a whole Standard MIDI File in a first pass: its chunks, where their
// events lie in `bytes`, and what TrackSurvey finds in them. Repairs
// (unknown chunks, track lengths past the end of the file, unreadable bytes
// between chunks, a track count that differs from the header, and those of
// SurveyTrack) are reported as warnings.
bool ReadSmf(std::span<const std::uint8_t> bytes, SmfFile* out, Warnings* warnings,
             Diagnostic* error);

}  // namespace midinote
