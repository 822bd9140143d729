#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "diagnostic.h"
#include "smf.h"

namespace midinote {

enum class RecordKind : std::uint8_t { kNote, kTempoChange, kInfo };

// One event of a listed track, timed in real milliseconds (not rounded).
struct Record {
  RecordKind kind = RecordKind::kNote;
  std::uint8_t key = 0;       // notes
  std::uint8_t velocity = 0;  // notes
  std::uint32_t text = 0;     // infos: index into Song::texts
  double start_ms = 0;
  double end_ms = 0;  // notes
  double bpm = 0;     // tempo changes
};

// A track as users pick it: an MTrk chunk in formats 1 and 2, a MIDI channel
// in format 0.
struct ListedTrack {
  int number = 0;  // 1, 2, ... in file order; channel + 1 in format 0
  double opening_bpm = 120.0;
  std::vector<Record> records;  // by start time; equal starts in file order
};

struct Song {
  FileHeader header;
  int chunk_count = 0;  // MTrk chunks read
  bool by_channel = false;  // tracks are the channels of one format 0 track
  std::vector<ListedTrack> tracks;  // tracks with notes, by number
  std::vector<std::string> texts;
};

struct ReadResult {
  bool ok = false;
  Song song;                        // when ok
  Diagnostic error;                 // when not ok
  std::vector<Diagnostic> warnings;  // repairs made, in both cases
};

// Reads a Standard MIDI File held in memory. Lists every track that has
// notes. Tempo changes after the start of a sequence are listed with its first
// listed track; in format 0, events of no channel go with the first channel
// listed. A format 0 header followed by several tracks is read as format 1.
ReadResult ReadMidi(std::span<const std::uint8_t> bytes);

}  // namespace midinote
