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
  TrackImport(TrackDetailsBuilder* details, size_t index, const midinote::ListedTrack& track,
              const std::vector<std::string>& texts)
      : details_(details), index_(index), texts_(texts) {
    // Room for a row per note and the tempo row, so that a long track is not copied as it grows.
    rows_.reserve(1 + static_cast<size_t>(std::count_if(track.records.begin(), track.records.end(), [](const auto& r) {
                    return r.kind == midinote::RecordKind::kNote;
                  })));
  }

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

  std::vector<NoteRow> releaseRows() { return std::move(rows_); }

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
  std::vector<NoteRow> rows_;
};

}  // namespace

const std::vector<TrackDetails>& SongImport::details() {
  if (!details_) details_ = std::move(builder_).finish();
  return *details_;
}

NoteTable SongImport::collectRows(const std::vector<std::string>& chosen) const {
  NoteTable table;
  table.tracks = chosen;
  std::unordered_map<std::string, size_t> index;
  for (size_t i = 0; i < tracks_.size(); ++i) index.emplace(tracks_[i], i);
  size_t rows = 0;
  for (const std::string& track : chosen) {
    if (const auto found = index.find(track); found != index.end()) rows += rows_[found->second].size();
  }
  table.rows.reserve(rows);
  // Actions are numbered in the order they first come, as CollectNoteRows does.
  std::array<uint32_t, kKeysPerOctave> actionOf{};
  for (size_t k = 0; k < chosen.size(); ++k) {
    const auto found = index.find(chosen[k]);
    if (found == index.end()) continue;
    for (NoteRow row : rows_[found->second]) {
      row.track = static_cast<uint32_t>(k);
      if (row.isNote()) {
        uint32_t& action = actionOf[row.action];
        if (action == 0) {
          action = static_cast<uint32_t>(table.actions.size());
          table.actions.push_back(ActionText(static_cast<int>(row.action)));
        }
        row.action = action;
      }
      table.rows.push_back(row);
    }
  }
  return table;
}

NoteTable SongImport::takeRows(const std::vector<std::string>& chosen) {
  NoteTable table = collectRows(chosen);
  for (std::vector<NoteRow>& rows : rows_) rows = {};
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
  while (file.lister->Next(&track)) {
    std::optional<TrackImport> taken;
    rules.Track(track, [&](const midinote::ListedLine& line) {
      if (!taken) {
        const size_t index = details.size();
        if (withDetails) details.addTrack(std::to_string(line.track));
        taken.emplace(withDetails ? &details : nullptr, index, track, file.lister->texts());
      }
      taken->take(line);
    });
    if (!taken) continue;  // a track the listing leaves out
    import.tracks_.push_back(std::to_string(track.number));
    import.rows_.push_back(taken->releaseRows());
  }
  for (const std::string& warning : midinote::StatsWarnings(rules.stats())) std::cerr << "WARNING: " << warning << '\n';
  return import;
}

}  // namespace tonkari
