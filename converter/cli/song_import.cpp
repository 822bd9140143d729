#include "cli/song_import.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <unordered_map>

#include "core/numbers.h"
#include "engine/listing_fields.h"
#include "listing_writer.h"
#include "platform/text.h"
#include "song_file.h"

namespace tonkari {
namespace {

constexpr int kKeysPerOctave = 12;

// The "Action" text of a pitch class: the listing's note name transcribed
// as the note table's action ("c#" gives "_cd").
std::string ActionText(int pitch) {
  std::string text = "_";
  TranscribeNoteName(midinote::PitchName(pitch), text);
  return text;
}

// The details and rows of one track, taken line by line as the listing
// rules give its lines; the details go to `details` (when gathered) as
// track `index`.
class TrackImport {
 public:
  // The rows go to the end of `rows`.
  TrackImport(TrackDetailsBuilder* details, size_t index, const std::vector<std::string>& texts,
              std::vector<NoteRow>& rows)
      : details_(details), index_(index), texts_(texts), rows_(rows) {}

  void take(const midinote::ListedLine& line) {
    switch (line.kind) {
      case midinote::LineKind::kTempo: {
        NoteRow row;
        row.kind = RowKind::kTempo;
        row.octave = static_cast<double>(line.tenths / 10);  // the whole bpm the line shows
        rows_.push_back(row);
        break;
      }
      case midinote::LineKind::kNote: {
        NoteRow row;
        row.start = static_cast<double>(line.ms);
        row.length = static_cast<double>(line.duration);
        row.action = line.record->key % kKeysPerOctave;
        row.octave = line.record->key / kKeysPerOctave - 1;
        row.end = RoundTo15Digits(row.start + row.length);
        rows_.push_back(row);
        if (details_) {
          std::string name;
          midinote::AppendNoteName(name, line.record->key);
          details_->note(index_, name, line.record->key, row.start, row.length);
        }
        break;
      }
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

 private:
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
  std::vector<NoteRow>& rows_;
};

// Numbers the rows of a note table being built: a row's track by its place
// in the conversion list, and the actions in the order they first come, as
// CollectNoteRows does.
class RowNumbering {
 public:
  explicit RowNumbering(NoteTable& table) : table_(table) {}

  void operator()(NoteRow& row, size_t track) {
    row.track = static_cast<uint32_t>(track);
    if (!row.isNote()) return;
    uint32_t& action = actionOf_[row.action];
    if (action == 0) {
      action = static_cast<uint32_t>(table_.actions.size());
      table_.actions.push_back(ActionText(static_cast<int>(row.action)));
    }
    row.action = action;
  }

 private:
  NoteTable& table_;
  std::array<uint32_t, kKeysPerOctave> actionOf_{};  // 0 until the pitch class comes
};

}  // namespace

const std::vector<TrackDetails>& SongImport::details() {
  if (!details_) details_ = std::move(builder_).finish();
  return *details_;
}

std::vector<IndexRange> SongImport::chosenRows(const std::vector<std::string>& chosen) const {
  std::unordered_map<std::string, size_t> index;
  for (size_t i = 0; i < tracks_.size(); ++i) index.emplace(tracks_[i], i);
  std::vector<IndexRange> rows;
  for (const std::string& track : chosen) {
    const auto found = index.find(track);
    if (found == index.end()) {
      rows.emplace_back();
    } else {
      rows.push_back({trackStarts_[found->second], trackStarts_[found->second + 1]});
    }
  }
  return rows;
}

NoteTable SongImport::collectRows(const std::vector<std::string>& chosen) const {
  NoteTable table;
  table.tracks = chosen;
  const std::vector<IndexRange> ranges = chosenRows(chosen);
  size_t count = 0;
  for (const IndexRange& rows : ranges) count += rows.end - rows.begin;
  table.rows.reserve(count);
  RowNumbering number(table);
  for (size_t k = 0; k < ranges.size(); ++k) {
    for (uint32_t i = ranges[k].begin; i < ranges[k].end; ++i) {
      table.rows.push_back(rows_[i]);
      number(table.rows.back(), k);
    }
  }
  return table;
}

NoteTable SongImport::takeRows(const std::vector<std::string>& chosen) {
  const std::vector<IndexRange> ranges = chosenRows(chosen);
  // The rows of the tracks chosen once are numbered and merged into time
  // order in place; those of the tracks not chosen go last and are cut off.
  // A track chosen twice needs copies.
  std::vector<bool> taken(rows_.size(), false);
  for (const IndexRange& rows : ranges) {
    if (rows.begin == rows.end) continue;
    if (taken[rows.begin]) {
      NoteTable copied = collectRows(chosen);
      release();
      SortNoteTable(copied);
      return copied;
    }
    std::fill(taken.begin() + rows.begin, taken.begin() + rows.end, true);
  }
  NoteTable table;
  table.tracks = chosen;
  RowNumbering number(table);
  bool plain = true;  // every value orders as a number, as whole ms do
  for (size_t k = 0; k < ranges.size(); ++k) {
    for (uint32_t i = ranges[k].begin; i < ranges[k].end; ++i) {
      number(rows_[i], k);
      plain = plain && RowOrdersAsNumbers(rows_[i]);
    }
  }
  std::vector<uint32_t> order = plain ? StableRunOrder(rows_, ranges, InTimeOrder{}) : std::vector<uint32_t>{};
  if (order.empty()) {  // in order already, or sorted below
    for (const IndexRange& rows : ranges) {
      for (uint32_t i = rows.begin; i < rows.end; ++i) order.push_back(i);
    }
  }
  const size_t count = order.size();
  for (uint32_t i = 0; i < rows_.size(); ++i) {
    if (!taken[i]) order.push_back(i);
  }
  ApplyOrder(rows_, order);
  rows_.resize(count);
  table.rows = std::move(rows_);
  release();
  if (!plain) SortNoteTable(table);
  return table;
}

void SongImport::release() {
  rows_ = {};
  trackStarts_.assign(trackStarts_.size(), 0);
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
  // Room for a row per note and a tempo row per track, so that the rows are
  // not copied as they grow; what is not written is never touched.
  import.rows_.reserve(file.lister->ItemCount() + static_cast<size_t>(file.lister->info().track_count));
  while (file.lister->Next(&track)) {
    std::optional<TrackImport> taken;
    rules.Track(track, [&](const midinote::ListedLine& line) {
      if (!taken) {
        const size_t index = details.size();
        if (withDetails) details.addTrack(std::to_string(line.track));
        taken.emplace(withDetails ? &details : nullptr, index, file.lister->texts(), import.rows_);
      }
      taken->take(line);
    });
    if (!taken) continue;  // a track the listing leaves out
    import.tracks_.push_back(std::to_string(track.number));
    import.trackStarts_.push_back(static_cast<uint32_t>(import.rows_.size()));
  }
  for (const std::string& warning : midinote::StatsWarnings(rules.stats())) std::cerr << "WARNING: " << warning << '\n';
  return import;
}

}  // namespace tonkari
