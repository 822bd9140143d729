// The note table of the tracks being converted: one typed row per note and
// per tempo change, in time order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing.h"
#include "engine/progress.h"

namespace tonkari {

enum class RowKind : uint8_t { kNote, kTempo };

// The most tracks a note table converts and the most action texts it holds:
// a row keeps their indices in 8 and 16 bits, so that it takes 40 bytes.
// CheckNoteRows refuses a table beyond them (the conversion list names each
// of the listing's tracks at most once, and a listing of midinote has 13
// action texts).
inline constexpr size_t kMostTableTracks = 256;
inline constexpr size_t kMostTableActions = 65536;

// One row of the note table. Every value is what the row's decimal text
// reads back as (15 significant digits): milliseconds of the listing until
// the timeline is prepared, steps afterwards. A tempo row has no length,
// action or end; they read as 0 and "".
struct NoteRow {
  RowKind kind = RowKind::kNote;
  uint8_t track = 0;    // index of the row's track among the tracks converted
  uint16_t action = 0;  // index into NoteTable::actions
  uint32_t origin = 0;  // once the timeline is prepared: the row's index before
  double start = 0;     // "Debut"
  double length = 0;    // "Durée"
  double octave = 0;    // "Octave": the octave, or a tempo row's beats per minute
  double end = 0;       // "Fin": start plus length as the listing gave them

  bool isNote() const { return kind == RowKind::kNote; }
  bool isTempo() const { return kind == RowKind::kTempo; }
};
static_assert(sizeof(NoteRow) == 40);

struct NoteTable {
  std::vector<NoteRow> rows;
  std::vector<std::string> tracks;  // the track texts converted, in order
  // The distinct "Action" texts; a row holds the index of its own. Entry 0
  // is the empty text of tempo rows.
  std::vector<std::string> actions{""};

  bool empty() const { return rows.empty(); }
  // Whether the rows can hold the indices of every track and action.
  bool indexable() const { return tracks.size() <= kMostTableTracks && actions.size() <= kMostTableActions; }
  size_t size() const { return rows.size(); }
  std::string_view action(const NoteRow& row) const { return actions[row.action]; }
  const std::string& track(const NoteRow& row) const { return tracks[row.track]; }
  // How many rows are notes.
  size_t noteCount() const;
};

// The rows of the note and tempo lines of `tracks` (track texts, in the
// order of the conversion list): grouped by track in that order and, within
// a track, in listing order; not yet sorted. Lines without a place for the
// name ("Vel") or the tempo ("bpm") give no row. Advances `progress` after
// every track (from 0).
NoteTable CollectNoteRows(const Listing& listing, const std::vector<std::string>& tracks,
                          Progress& progress = Unwatched());

// Whether a row comes before another in time order (see SortNoteTable),
// for rows whose values order as numbers (OrdersAsNumber) as they usually
// do. Inline: a sort calls it for every step of its merge.
inline bool EarlierInTime(const NoteRow& a, const NoteRow& b) {
  if (a.start != b.start) return a.start < b.start;
  if (a.isTempo() != b.isTempo()) return a.isTempo();
  return !a.isTempo() && a.length < b.length;
}
// EarlierInTime as a type, so that a sort's calls are inlined.
struct InTimeOrder {
  bool operator()(const NoteRow& a, const NoteRow& b) const { return EarlierInTime(a, b); }
};
// Whether a row's start and length order as numbers.
bool RowOrdersAsNumbers(const NoteRow& row);

// Puts the rows in time order: by start, then by length with tempo rows
// before the notes of their start, stably (so equal rows keep the order of
// their tracks and lines). Starts and lengths compare as their decimal
// texts' values rounded to 10 decimals; a value written with an exponent
// counts as a number.
void SortNoteTable(NoteTable& table);

// CollectNoteRows, then SortNoteTable.
NoteTable BuildNoteTable(const Listing& listing, const std::vector<std::string>& tracks);

}  // namespace tonkari
