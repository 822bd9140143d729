#pragma once

#include <cstddef>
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
  std::uint32_t text = 0;       // infos only: index into TrackEvents::texts
  std::uint64_t start_ticks = 0;
  std::uint64_t end_ticks = 0;  // notes only
};

struct TempoEvent {
  std::uint64_t ticks = 0;
  std::uint32_t us_per_quarter = 0;
};

// What a first pass over a track's events finds: which channels play notes
// and how many events each channel (and the meta events, as channel 16)
// holds. The listing shows a track's events only when it has notes, so
// the second pass keeps no more than that.
struct TrackSurvey {
  std::uint16_t note_channels = 0;  // bit c: channel c has a note
  std::uint64_t notes = 0;
  std::uint64_t infos[17] = {};     // info events by channel, meta events last
};

// One MTrk chunk as the first pass leaves it: its events are read again,
// keeping what the listing shows, when its tracks are listed.
struct TrackData {
  std::size_t data_begin = 0, data_end = 0;  // where its events lie in the file
  TrackSurvey survey;
  std::vector<TempoEvent> tempos;  // in file order
};

// The events of one chunk that the listing shows.
struct TrackEvents {
  std::vector<TrackItem> items;    // in the order of their starting events
  std::vector<std::string> texts;  // printable texts of the info items
};

struct SmfFile {
  FileHeader header;
  std::vector<TrackData> tracks;  // MTrk chunks in file order
};

}  // namespace midinote
