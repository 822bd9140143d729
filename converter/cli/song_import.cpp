#include "cli/song_import.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <span>
#include <unordered_map>

#include "core/numbers.h"
#include "engine/listing_fields.h"
#include "engine/sort_order.h"
#include "listing_writer.h"
#include "platform/text.h"
#include "song_file.h"

namespace tonkari {
namespace {

constexpr int kKeysPerOctave = 12;

// A note's start and length in whole listing ms as one number, so that
// notes come in time order (by start, then by length) as their numbers do.
// The listing's limits leave room: a start of at most kMaxListedMs takes 40
// bits, a length of at most kMaxListedDuration 20.
constexpr int kLengthBits = 20;
constexpr uint64_t kLengthMask = (uint64_t{1} << kLengthBits) - 1;
static_assert(midinote::kMaxListedDuration <= kLengthMask);
static_assert(midinote::kMaxListedMs < static_cast<double>(uint64_t{1} << (64 - kLengthBits)));

uint64_t NoteTime(long long start, long long length) {
  return static_cast<uint64_t>(start) << kLengthBits | static_cast<uint64_t>(length);
}

// The "Action" text of a pitch class: the listing's note name transcribed
// as the note table's action ("c#" gives "_cd").
std::string ActionText(int pitch) {
  std::string text = "_";
  TranscribeNoteName(midinote::PitchName(pitch), text);
  return text;
}

// The notes of one track, from `begin` on, put in time order stably: notes
// that start together need not come by length.
void SortNotes(std::vector<uint64_t>& times, std::vector<uint8_t>& keys, size_t begin) {
  if (std::is_sorted(times.begin() + static_cast<std::ptrdiff_t>(begin), times.end())) return;
  struct Note {
    uint64_t time;
    uint8_t key;
  };
  std::vector<Note> notes;
  notes.reserve(times.size() - begin);
  for (size_t i = begin; i < times.size(); ++i) notes.push_back({times[i], keys[i]});
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.time < b.time; });
  for (size_t i = begin; i < times.size(); ++i) {
    times[i] = notes[i - begin].time;
    keys[i] = notes[i - begin].key;
  }
}

// The details and rows of one track, taken line by line as the listing
// rules give its lines (`texts` holding those of its info records); the
// details go to `details` (when gathered) as track `index`, the notes to
// the end of `times` and `keys`.
class TrackImport {
 public:
  TrackImport(TrackDetailsBuilder* details, size_t index, const std::vector<std::string>& texts,
              std::vector<uint64_t>& times, std::vector<uint8_t>& keys)
      : details_(details), index_(index), texts_(texts), times_(times), keys_(keys) {
    rows_.begin = static_cast<uint32_t>(times.size());
  }

  void take(const midinote::ListedLine& line) {
    switch (line.kind) {
      case midinote::LineKind::kTempo:
        rows_.bpm = static_cast<double>(line.tenths / 10);  // the whole bpm the line shows
        break;
      case midinote::LineKind::kNote:
        takeNote(line);
        break;
      case midinote::LineKind::kChannel:
        if (details_) details_->channel(index_, line.channel + 1);
        break;
      case midinote::LineKind::kInfo:
        if (details_) takeInfo(*line.record);
        break;
      case midinote::LineKind::kUnlistedNote:
      case midinote::LineKind::kTempoChange:
        break;
    }
  }

  // The track's rows, its notes put in time order.
  SongImport::TrackRows finish() && {
    SortNotes(times_, keys_, rows_.begin);
    rows_.end = static_cast<uint32_t>(times_.size());
    return std::move(rows_);
  }

 private:
  void takeNote(const midinote::ListedLine& line) {
    const uint8_t key = line.record->key;
    times_.push_back(NoteTime(line.ms, line.duration));
    keys_.push_back(key);
    const uint8_t pitch = key % kKeysPerOctave;
    if (!(seen_ >> pitch & 1)) {
      seen_ |= static_cast<uint16_t>(1u << pitch);
      rows_.pitches.push_back(pitch);
    }
    if (details_) {
      std::string name;
      midinote::AppendNoteName(name, key);
      details_->note(index_, name, key, static_cast<double>(line.ms), static_cast<double>(line.duration));
    }
  }

  void takeInfo(const midinote::Record& record) {
    static constexpr std::string_view kTrackName = "Track name\t";  // how the reader's text starts
    if (record.item == midinote::ItemKind::kTrackName) {
      details_->name(index_, std::string_view(texts_[record.text]).substr(kTrackName.size()));
    } else if (record.item == midinote::ItemKind::kProgramChange) {
      details_->program(index_, record.channel + 1, record.key);
    }
  }

  TrackDetailsBuilder* details_;  // null when the details are not gathered
  size_t index_;
  const std::vector<std::string>& texts_;
  std::vector<uint64_t>& times_;
  std::vector<uint8_t>& keys_;
  SongImport::TrackRows rows_;
  uint16_t seen_ = 0;  // bit p: pitch class p has come
};

}  // namespace

const std::vector<TrackDetails>& SongImport::details() {
  if (!details_) details_ = std::move(builder_).finish();
  return *details_;
}

std::vector<const SongImport::TrackRows*> SongImport::chosenTracks(const std::vector<std::string>& chosen) const {
  std::unordered_map<std::string, size_t> index;
  for (size_t i = 0; i < trackRows_.size(); ++i) index.emplace(tracks_[i], i);
  std::vector<const TrackRows*> tracks;
  for (const std::string& track : chosen) {
    const auto found = index.find(track);
    tracks.push_back(found == index.end() ? nullptr : &trackRows_[found->second]);
  }
  return tracks;
}

NoteTable SongImport::takeRows(const std::vector<std::string>& chosen) {
  NoteTable table;
  table.tracks = chosen;
  const std::vector<const TrackRows*> tracks = chosenTracks(chosen);
  // The actions are numbered in the order their pitch classes first come,
  // track by track in the order of `chosen`, as CollectNoteRows numbers them.
  std::array<uint16_t, kKeysPerOctave> actionOf{};
  size_t count = 0;
  for (const TrackRows* track : tracks) {
    if (!track) continue;
    count += 1 + (track->end - track->begin);
    for (const uint8_t pitch : track->pitches) {
      if (actionOf[pitch] != 0) continue;
      actionOf[pitch] = static_cast<uint16_t>(table.actions.size());
      table.actions.push_back(ActionText(pitch));
    }
  }
  table.rows.reserve(count);
  // Every track's tempo row is its first row, at 0 ms: the tempo rows come
  // first, in the order of their tracks, before the notes merged by time.
  std::vector<std::span<const uint64_t>> runs;
  // The index in `chosen` of each run's track, cut to the row's field as
  // CollectNoteRows cuts it (CheckNoteRows refuses more tracks).
  std::vector<uint8_t> runTrack;
  for (size_t k = 0; k < tracks.size(); ++k) {
    if (!tracks[k]) continue;
    NoteRow& tempo = table.rows.emplace_back();
    tempo.kind = RowKind::kTempo;
    tempo.track = static_cast<uint8_t>(k);
    tempo.octave = tracks[k]->bpm;
    runs.emplace_back(noteTimes_.data() + tracks[k]->begin, tracks[k]->end - tracks[k]->begin);
    runTrack.push_back(tempo.track);
  }
  MergeSortedRuns(runs, [&](size_t run, size_t i) {
    const uint64_t time = runs[run][i];
    const uint8_t key = noteKeys_[static_cast<size_t>(runs[run].data() - noteTimes_.data()) + i];
    NoteRow& row = table.rows.emplace_back();
    row.track = runTrack[run];
    row.action = actionOf[key % kKeysPerOctave];
    row.start = static_cast<double>(time >> kLengthBits);
    row.length = static_cast<double>(time & kLengthMask);
    row.octave = key / kKeysPerOctave - 1;
    row.end = RoundTo15Digits(row.start + row.length);
  });
  trackRows_.clear();
  noteTimes_ = std::vector<uint64_t>();  // (`= {}` would keep the memory)
  noteKeys_ = std::vector<uint8_t>();
  return table;
}

std::optional<SongImport> ImportSong(const std::string& song, bool withDetails) {
  midinote::SongFile file = midinote::ReadSongFile(Utf8Path(song));
  for (const std::string& warning : file.warnings) std::cerr << "WARNING: " << warning << '\n';
  if (!file.lister) {
    std::cerr << "ERROR: " << file.error << '\n';
    return std::nullopt;
  }
  SongImport import;
  TrackDetailsBuilder& details = import.builder_;
  midinote::ListingRules rules;
  midinote::ListedTrack track;
  // Room for every note, so that the notes are not copied as they grow;
  // what is not written is never touched.
  import.noteTimes_.reserve(file.lister->NoteCount());
  import.noteKeys_.reserve(file.lister->NoteCount());
  // The records go to the listing rules as they come, never kept.
  while (file.lister->Start(&track)) {
    std::optional<TrackImport> taken;
    const auto take = [&](const midinote::ListedLine& line) {
      if (!taken) {
        const size_t index = details.size();
        if (withDetails) details.addTrack(std::to_string(line.track));
        taken.emplace(withDetails ? &details : nullptr, index, track.texts, import.noteTimes_, import.noteKeys_);
      }
      taken->take(line);
    };
    if (!rules.Begin(track, take)) continue;  // a track the listing leaves out
    file.lister->Records(&track, [&](const midinote::Record& record) { rules.Take(track, record, take); });
    import.tracks_.push_back(std::to_string(track.number));
    import.trackRows_.push_back(std::move(*taken).finish());
  }
  for (const std::string& warning : midinote::StatsWarnings(rules.stats())) std::cerr << "WARNING: " << warning << '\n';
  return import;
}

}  // namespace tonkari
