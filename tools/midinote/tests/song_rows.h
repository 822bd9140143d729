#pragma once

// Compact views of a read song for test assertions.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "song.h"

namespace midinote::test {

// A note as listed: track, key, and start and end rounded to whole ms.
struct NoteRow {
  int track;
  int key;
  long long start_ms;
  long long end_ms;
  bool operator==(const NoteRow&) const = default;
};

inline void PrintTo(const NoteRow& row, std::ostream* out) {
  *out << "{T" << row.track << " key " << row.key << " " << row.start_ms << ".." << row.end_ms
       << "}";
}

inline std::vector<NoteRow> NoteRows(const Song& song) {
  std::vector<NoteRow> rows;
  for (const ListedTrack& track : song.tracks) {
    for (const Record& record : track.records) {
      if (record.kind != RecordKind::kNote) continue;
      rows.push_back({track.number, record.key, std::llround(record.start_ms),
                      std::llround(record.end_ms)});
    }
  }
  return rows;
}

inline std::vector<std::string> WarningMessages(const ReadResult& result) { return result.warnings.Lines(); }

}  // namespace midinote::test
