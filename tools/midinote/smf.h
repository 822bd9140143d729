#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the Standard MIDI File reader takes out of a file, still timed in ticks.

namespace midinote {

// The MThd chunk's fields, checked.
struct FileHeader {
  int format = 0;             // 0, 1 or 2
  int track_count = 0;        // as announced; the file may hold another number
  int ticks_per_quarter = 0;  // metrical division; 0 when the division is SMPTE
  int smpte_fps = 0;          // 24, 25, 29 (meaning 29.97) or 30; 0 when metrical
  int ticks_per_frame = 0;    // SMPTE division only
};

// A program change is an info of its channel; every other info has none.
// A track name is an info that the converter shows beside the track.
enum class ItemKind : std::uint8_t { kNote, kInfo, kProgramChange, kTrackName };

// A note (start and end paired) or an informational event of one track.
struct TrackItem {
  ItemKind kind = ItemKind::kNote;
  std::int8_t channel = -1;     // 0-15; -1 for events of no channel (meta events)
  std::uint8_t key = 0;         // notes; the program of a program change
  std::uint8_t velocity = 0;    // notes only
  std::uint32_t text = 0;       // infos only: index into TrackData::texts
  std::uint64_t start_ticks = 0;
  std::uint64_t end_ticks = 0;  // notes only
};

struct TempoEvent {
  std::uint64_t ticks = 0;
  std::uint32_t us_per_quarter = 0;
};

// The events of one MTrk chunk.
struct TrackData {
  std::vector<TrackItem> items;    // in the order of their starting events
  std::vector<std::string> texts;  // printable texts of the info items
  std::vector<TempoEvent> tempos;  // in file order
  std::uint64_t end_ticks = 0;     // time of the last event read
};

struct SmfFile {
  FileHeader header;
  std::vector<TrackData> tracks;  // MTrk chunks in file order
};

}  // namespace midinote
