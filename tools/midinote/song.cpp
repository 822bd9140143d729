/*
 * Splits a parsed MIDI file into sequences and listed tracks, then yields the tracks one by one.
 * The TrackLister constructor does the planning: AddSequence gives each sequence a tempo map, its
 * later tempo changes and one source per track with notes. Start takes the next source and loads
 * its chunk's events, which Records filters and times through the sequence's map. Records reads
 * the source at next_ - 1, so Start has to succeed before it is called.
 */
#include "song.h"

#include <algorithm>

#include "smf_file.h"

namespace midinote {

namespace {

constexpr int kAllChannels = -2;

bool HasNotes(const TrackData& track, int channel) {
  const std::uint16_t channels = track.survey.note_channels;
  return channel == kAllChannels ? channels != 0 : (channels >> channel) & 1;
}

// Tempo events of the given chunks, by tick; at the same tick, in chunk order.
std::vector<TempoEvent> SortedTempos(const SmfFile& file, const std::vector<int>& chunks) {
  std::vector<TempoEvent> tempos;
  for (int chunk : chunks) {
    const std::vector<TempoEvent>& own = file.tracks[chunk].tempos;
    tempos.insert(tempos.end(), own.begin(), own.end());
  }
  // Stability decides between tempos at one tick: TempoMap lets the last one win, so with 500000
  // from chunk 0 and 400000 from chunk 1, both at tick 960, the later chunk sets the tempo.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoEvent& a, const TempoEvent& b) { return a.ticks < b.ticks; });
  return tempos;
}

}  // namespace

TrackLister::TrackLister(std::vector<std::uint8_t> bytes, SmfFile file, Warnings* warnings)
    : bytes_(std::move(bytes)), file_(std::move(file)) {
  info_.header = file_.header;
  info_.chunk_count = static_cast<int>(file_.tracks.size());
  // AddSequence looks only at file_.tracks[0] in this mode, so a format 0 file with several chunks
  // has to be listed chunk by chunk.
  info_.by_channel = file_.header.format == 0 && file_.tracks.size() == 1;
  if (file_.header.format == 0 && file_.tracks.size() > 1) {
    warnings->Add("format 0 tracks", [&] {
      return Diagnostic{"format 0 file holds " + std::to_string(file_.tracks.size()) + " tracks; read as format 1",
                        "MThd", 0, 8};
    });
  }
  std::vector<int> together;
  for (int chunk = 0; chunk < info_.chunk_count; ++chunk) {
    if (file_.header.format == 2) {
      AddSequence({chunk});
    } else {
      together.push_back(chunk);
    }
  }
  if (!together.empty()) AddSequence(together);
  info_.track_count = static_cast<int>(sources_.size());
}

// The chunks of one sequence play together, timed from 0 by one tempo map.
void TrackLister::AddSequence(const std::vector<int>& chunks) {
  int sequence = static_cast<int>(maps_.size());
  std::vector<TempoEvent> tempos = SortedTempos(file_, chunks);
  // The map takes its opening tempo from the events at tick 0, so it is built before they are
  // erased below.
  maps_.emplace_back(file_.header, tempos);
  // The opening "Tempo" line of every track carries the song's opening tempo
  // (the first sequence's), since the converter rescales times at every tempo
  // line and the listed times already follow each sequence's own tempo map. A
  // later format 2 sequence that opens at another tempo lists it as a change.
  std::erase_if(tempos, [](const TempoEvent& tempo) { return tempo.ticks == 0; });
  const std::uint32_t opening_us = maps_.back().OpeningUsPerQuarter();
  if (sequence > 0 && opening_us != maps_.front().OpeningUsPerQuarter()) {
    // Goes in front because the changes left all lie after tick 0 and Records walks them in tick
    // order. A second sequence opening at 400000 after a first at 500000 lists a change to 150 BPM
    // at its start.
    tempos.insert(tempos.begin(), TempoEvent{0, opening_us});
  }
  changes_.push_back(std::move(tempos));

  std::size_t first = sources_.size();
  if (info_.by_channel) {
    for (int channel = 0; channel < 16; ++channel) {
      if (HasNotes(file_.tracks[0], channel)) sources_.push_back({channel + 1, 0, channel, sequence});
    }
  } else {
    for (int chunk : chunks) {
      if (HasNotes(file_.tracks[chunk], kAllChannels)) {
        sources_.push_back({chunk + 1, chunk, kAllChannels, sequence});
      }
    }
  }
  if (sources_.size() > first) sources_[first].first_of_sequence = true;
}

bool TrackLister::Takes(const Source& source, const TrackItem& item) const {
  if (source.channel == kAllChannels || item.channel == source.channel) return true;
  return source.first_of_sequence && item.channel < 0;
}

// The scan ends at the first note the source takes. With a program change on channel 3 before a
// note on channel 3 the result is -1; with the note on channel 4, or no program change before it,
// the note's own channel is returned.
int TrackLister::UnnamedChannel(const Source& source) const {
  int program_channel = -1;  // of the track's first program change
  for (const TrackItem& item : events_.items) {
    if (!Takes(source, item)) continue;
    if (item.kind == ItemKind::kProgramChange && program_channel < 0) program_channel = item.channel;
    if (item.kind == ItemKind::kNote) return item.channel == program_channel ? -1 : item.channel;
  }
  return -1;
}

void TrackLister::ReadChunkEvents(int chunk) {
  // When channels are tracks, up to 16 sources share chunk 0, and its events are read once for all
  // of them.
  if (chunk == events_chunk_) return;
  const TrackData& data = file_.tracks[chunk];
  const TrackKeep keep = info_.by_channel ? TrackKeep::ForChannels(data.survey) : TrackKeep::ForChunk(data.survey);
  ReadTrackEvents(ByteCursor{bytes_.data(), data.data_begin, data.data_end}, data.survey, keep, pairing_, &events_);
  events_chunk_ = chunk;
}

bool TrackLister::Start(ListedTrack* track) {
  if (next_ == sources_.size()) return false;
  const Source& source = sources_[next_++];
  ReadChunkEvents(source.chunk);
  track->number = source.number;
  track->opening_bpm = maps_.front().OpeningBpm();
  track->records.clear();
  track->texts.clear();
  // Scans events_, so the chunk has to be loaded first.
  track->unnamed_channel = UnnamedChannel(source);
  return true;
}

bool TrackLister::Next(ListedTrack* track) {
  if (!Start(track)) return false;
  const Source& source = sources_[next_ - 1];
  const std::size_t changes = source.first_of_sequence ? changes_[source.sequence].size() : 0;
  track->records.reserve(events_.items.size() + changes);
  Records(track, [track](const Record& record) { track->records.push_back(record); });
  return true;
}

std::size_t TrackLister::NoteCount() const {
  std::size_t count = 0;
  for (const TrackData& track : file_.tracks) count += static_cast<std::size_t>(track.survey.notes);
  return count;
}

ReadResult ReadMidi(std::span<const std::uint8_t> bytes) {
  ReadResult result;
  SmfFile file;
  result.ok = ReadSmf(bytes, &file, &result.warnings, &result.error);
  if (!result.ok) return result;
  TrackLister lister({bytes.begin(), bytes.end()}, std::move(file), &result.warnings);
  static_cast<SongInfo&>(result.song) = lister.info();
  // Next refills this one object each turn, so the song stores a copy of it rather than moving it
  // away.
  ListedTrack track;
  while (lister.Next(&track)) result.song.tracks.push_back(track);
  return result;
}

}  // namespace midinote
