#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "diagnostic.h"
#include "smf.h"
#include "smf_track.h"
#include "tempo_map.h"

namespace midinote {

enum class RecordKind : std::uint8_t { kNote, kTempoChange, kInfo };

// One event of a listed track, timed in real milliseconds (not rounded).
struct Record {
  RecordKind kind = RecordKind::kNote;
  ItemKind item = ItemKind::kNote;  // infos: which (a program change, a track name, ...)
  std::uint8_t key = 0;       // notes; the program of a program change
  std::uint8_t velocity = 0;  // notes
  std::int8_t channel = -1;   // notes and program changes: 0-15
  std::uint32_t text = 0;     // infos: index into the song's texts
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
  // The channel (0-15) of the first note, when the track's first program
  // change does not come before that note and name its channel; else -1.
  // The listing names it, so that a reader knows the channel of the notes.
  int unnamed_channel = -1;
  std::vector<std::string> texts{};  // of its info records
};

// What a listing says about the whole file.
struct SongInfo {
  FileHeader header;
  int chunk_count = 0;      // MTrk chunks read
  bool by_channel = false;  // tracks are the channels of one format 0 track
  int track_count = 0;      // tracks listed
};

struct Song : SongInfo {
  std::vector<ListedTrack> tracks;  // tracks with notes, by number
};

struct ReadResult {
  bool ok = false;
  Song song;                        // when ok
  Diagnostic error;                 // when not ok
  Warnings warnings;  // repairs made, in both cases
};

// Turns the chunks of a read file into listed tracks, one at a time: a
// chunk's events are read from the file's bytes when its first track is
// listed, so that a long song needs the memory of its bytes and of one
// chunk's events only. Every track that has notes is listed. Tempo changes
// after the start of a sequence are listed with its first listed track; in
// format 0, events of no channel go with the first channel listed. A format
// 0 header followed by several tracks is read as format 1 (with a warning).
class TrackLister {
 public:
  // `file` is what ReadSmf read from `bytes`.
  TrackLister(std::vector<std::uint8_t> bytes, SmfFile file, Warnings* warnings);

  const SongInfo& info() const { return info_; }
  // How many notes the chunks hold: no more are listed.
  std::size_t NoteCount() const;

  // Fills `track` with the next listed track, reusing its storage; false
  // when every track has been listed.
  bool Next(ListedTrack* track);

  // Next in two steps, for a reader that takes the records as they come
  // instead of keeping them: Start fills `track` but for its records and
  // texts (false when every track has been listed), then Records hands the
  // records to take(const Record&) in order, adding the texts of the infos
  // to `track` as they come.
  bool Start(ListedTrack* track);
  template <class Take>
  void Records(ListedTrack* track, Take take) const;

 private:
  // Where a listed track takes its items from.
  struct Source {
    int number = 0;
    int chunk = 0;
    int channel = -2;  // a channel 0-15 when tracks are channels, else all
    int sequence = 0;  // index into maps_ and changes_
    bool first_of_sequence = false;
  };

  // A tempo change of a sequence timed by `map`; a note or an info of a
  // chunk's item, an info's text being the one the track lists next.
  static Record TempoChangeOf(const TempoEvent& tempo, const TempoMap& map);
  static Record RecordOf(const TrackItem& item, std::uint32_t text, const TempoMap& map);

  void AddSequence(const std::vector<int>& chunks);
  bool Takes(const Source& source, const TrackItem& item) const;
  int UnnamedChannel(const Source& source) const;  // see ListedTrack
  // Reads the events of `chunk` into events_, unless they are there.
  void ReadChunkEvents(int chunk);

  std::vector<std::uint8_t> bytes_;
  SmfFile file_;
  SongInfo info_;
  std::vector<Source> sources_;
  std::vector<TempoMap> maps_;                    // one per sequence
  std::vector<std::vector<TempoEvent>> changes_;  // tempo changes after tick 0, per sequence
  std::size_t next_ = 0;
  TrackEvents events_;     // of one chunk, reused
  int events_chunk_ = -1;  // whose they are
  NotePairing pairing_;
};

// The track's own items merged with the tempo changes it carries; a tempo
// change comes before the items of its tick.
template <class Take>
void TrackLister::Records(ListedTrack* track, Take take) const {
  const Source& source = sources_[next_ - 1];
  const TempoMap& map = maps_[source.sequence];
  static const std::vector<TempoEvent> kNone;
  const std::vector<TempoEvent>& changes = source.first_of_sequence ? changes_[source.sequence] : kNone;
  auto change = changes.begin();
  for (const TrackItem& item : events_.items) {
    if (!Takes(source, item)) continue;
    for (; change != changes.end() && change->ticks <= item.start_ticks; ++change) take(TempoChangeOf(*change, map));
    const auto text = static_cast<std::uint32_t>(track->texts.size());
    if (item.kind != ItemKind::kNote) track->texts.push_back(events_.texts[item.text]);
    take(RecordOf(item, text, map));
  }
  for (; change != changes.end(); ++change) take(TempoChangeOf(*change, map));
}

inline Record TrackLister::TempoChangeOf(const TempoEvent& tempo, const TempoMap& map) {
  Record record;
  record.kind = RecordKind::kTempoChange;
  record.start_ms = map.Ms(tempo.ticks);
  record.bpm = BpmOf(tempo.us_per_quarter);
  return record;
}

inline Record TrackLister::RecordOf(const TrackItem& item, std::uint32_t text, const TempoMap& map) {
  Record record;
  record.start_ms = map.Ms(item.start_ticks);
  record.item = item.kind;
  record.key = item.key;
  record.channel = item.channel;
  if (item.kind == ItemKind::kNote) {
    record.kind = RecordKind::kNote;
    record.velocity = item.velocity;
    record.end_ms = map.Ms(item.end_ticks);
  } else {
    record.kind = RecordKind::kInfo;
    record.text = text;
  }
  return record;
}

// Reads a Standard MIDI File held in memory and lists all its tracks.
ReadResult ReadMidi(std::span<const std::uint8_t> bytes);

}  // namespace midinote
