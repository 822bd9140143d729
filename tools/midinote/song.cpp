#include "song.h"

#include <algorithm>

#include "smf_file.h"
#include "tempo_map.h"

namespace midinote {

namespace {

constexpr int kAllChannels = -2;

// Where a listed track takes its items from.
struct TrackSource {
  int number = 0;
  int chunk = 0;
  int channel = kAllChannels;  // a channel 0-15 when tracks are channels
  bool first_of_sequence = false;
};

bool HasNotes(const TrackData& track, int channel) {
  return std::any_of(track.items.begin(), track.items.end(), [channel](const TrackItem& item) {
    return item.kind == ItemKind::kNote && (channel == kAllChannels || item.channel == channel);
  });
}

// Tempo events of the given chunks, by tick; at the same tick, in chunk order.
std::vector<TempoEvent> SortedTempos(const SmfFile& file, const std::vector<int>& chunks) {
  std::vector<TempoEvent> tempos;
  for (int chunk : chunks) {
    const std::vector<TempoEvent>& own = file.tracks[chunk].tempos;
    tempos.insert(tempos.end(), own.begin(), own.end());
  }
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoEvent& a, const TempoEvent& b) { return a.ticks < b.ticks; });
  return tempos;
}

class SongBuilder {
 public:
  SongBuilder(const SmfFile& file, Song* song) : file_(file), song_(song) {
    for (const TrackData& track : file.tracks) {
      text_base_.push_back(static_cast<std::uint32_t>(song->texts.size()));
      song->texts.insert(song->texts.end(), track.texts.begin(), track.texts.end());
    }
  }

  // Lists the tracks of one sequence: chunks played together, timed from 0 by
  // one tempo map.
  void AddSequence(const std::vector<int>& chunks) {
    std::vector<TempoEvent> tempos = SortedTempos(file_, chunks);
    TempoMap map(file_.header, tempos);
    std::vector<TempoEvent> changes;
    std::copy_if(tempos.begin(), tempos.end(), std::back_inserter(changes),
                 [](const TempoEvent& tempo) { return tempo.ticks > 0; });
    std::vector<TrackSource> sources = SourcesOf(chunks);
    for (const TrackSource& source : sources) {
      song_->tracks.push_back(ListTrack(source, map, source.first_of_sequence ? changes
                                                                             : std::vector<TempoEvent>{}));
    }
  }

 private:
  std::vector<TrackSource> SourcesOf(const std::vector<int>& chunks) const {
    std::vector<TrackSource> sources;
    if (song_->by_channel) {
      for (int channel = 0; channel < 16; ++channel) {
        if (HasNotes(file_.tracks[0], channel)) sources.push_back({channel + 1, 0, channel});
      }
    } else {
      for (int chunk : chunks) {
        if (HasNotes(file_.tracks[chunk], kAllChannels)) sources.push_back({chunk + 1, chunk});
      }
    }
    if (!sources.empty()) sources.front().first_of_sequence = true;
    return sources;
  }

  bool Takes(const TrackSource& source, const TrackItem& item) const {
    if (source.channel == kAllChannels || item.channel == source.channel) return true;
    return source.first_of_sequence && item.channel < 0;
  }

  Record RecordOf(const TrackItem& item, int chunk, const TempoMap& map) const {
    Record record;
    record.start_ms = map.Ms(item.start_ticks);
    if (item.kind == ItemKind::kNote) {
      record.kind = RecordKind::kNote;
      record.key = item.key;
      record.velocity = item.velocity;
      record.end_ms = map.Ms(item.end_ticks);
    } else {
      record.kind = RecordKind::kInfo;
      record.text = text_base_[chunk] + item.text;
    }
    return record;
  }

  static Record TempoChangeOf(const TempoEvent& tempo, const TempoMap& map) {
    Record record;
    record.kind = RecordKind::kTempoChange;
    record.start_ms = map.Ms(tempo.ticks);
    record.bpm = BpmOf(tempo.us_per_quarter);
    return record;
  }

  // The track's own items merged with the tempo changes it carries; a tempo
  // change comes before the items of its tick.
  ListedTrack ListTrack(const TrackSource& source, const TempoMap& map,
                        const std::vector<TempoEvent>& changes) const {
    ListedTrack listed;
    listed.number = source.number;
    listed.opening_bpm = map.OpeningBpm();
    auto change = changes.begin();
    for (const TrackItem& item : file_.tracks[source.chunk].items) {
      if (!Takes(source, item)) continue;
      for (; change != changes.end() && change->ticks <= item.start_ticks; ++change) {
        listed.records.push_back(TempoChangeOf(*change, map));
      }
      listed.records.push_back(RecordOf(item, source.chunk, map));
    }
    for (; change != changes.end(); ++change) listed.records.push_back(TempoChangeOf(*change, map));
    return listed;
  }

  const SmfFile& file_;
  Song* song_;
  std::vector<std::uint32_t> text_base_;  // first index in Song::texts of each chunk's texts
};

void BuildSong(const SmfFile& file, Song* song, std::vector<Diagnostic>* warnings) {
  song->header = file.header;
  song->chunk_count = static_cast<int>(file.tracks.size());
  song->by_channel = file.header.format == 0 && file.tracks.size() == 1;
  if (file.header.format == 0 && file.tracks.size() > 1) {
    warnings->push_back(Diagnostic{"format 0 file holds " + std::to_string(file.tracks.size()) +
                                       " tracks; read as format 1",
                                   "MThd", 0, 8});
  }
  SongBuilder builder(file, song);
  std::vector<int> all;
  for (int chunk = 0; chunk < song->chunk_count; ++chunk) {
    if (file.header.format == 2) {
      builder.AddSequence({chunk});
    } else {
      all.push_back(chunk);
    }
  }
  if (!all.empty()) builder.AddSequence(all);
}

}  // namespace

ReadResult ReadMidi(std::span<const std::uint8_t> bytes) {
  ReadResult result;
  SmfFile file;
  result.ok = ReadSmf(bytes, &file, &result.warnings, &result.error);
  if (result.ok) BuildSong(file, &result.song, &result.warnings);
  return result;
}

}  // namespace midinote
