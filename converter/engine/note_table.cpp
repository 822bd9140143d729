#include "engine/note_table.h"

#include <algorithm>
#include <unordered_map>

#include "core/numbers.h"
#include "engine/listing_fields.h"
#include "engine/sort_order.h"

namespace tonkari {
namespace {

// Gives every distinct action text one index in the table.
class ActionIndex {
 public:
  explicit ActionIndex(NoteTable& table) : table_(table) {
    for (size_t i = 0; i < table.actions.size(); ++i) known_.emplace(table.actions[i], i);
  }
  uint32_t operator()(std::string_view action) {
    const auto found = known_.find(std::string(action));
    if (found != known_.end()) return found->second;
    const auto index = static_cast<uint32_t>(table_.actions.size());
    table_.actions.emplace_back(action);
    known_.emplace(action, index);
    return index;
  }

 private:
  NoteTable& table_;
  std::unordered_map<std::string, uint32_t> known_;
};

// The row of a line's fields. A track or action index past the row's
// fields is cut: CheckNoteRows refuses such a table.
NoteRow RowOf(const EventFields& fields, size_t track, ActionIndex& actions) {
  NoteRow row;
  row.track = static_cast<uint8_t>(track);
  row.start = fields.start;
  row.octave = fields.octave;
  if (fields.tempo) {
    row.kind = RowKind::kTempo;
    return row;
  }
  row.kind = RowKind::kNote;
  row.length = fields.length;
  row.action = static_cast<uint16_t>(actions(fields.action));
  row.end = RoundTo15Digits(row.start + row.length);
  return row;
}

// How many rows the chosen tracks can give at most: their note and tempo
// lines, once for every time the track is chosen.
size_t RowsAtMost(const Listing& listing, const std::vector<double>& trackOfLine,
                  const std::vector<std::string>& tracks) {
  std::vector<double> chosen;
  for (const std::string& track : tracks) chosen.push_back(LeadingNumber(track));
  size_t rows = 0;
  for (size_t i = 0; i < listing.size(); ++i) {
    const std::string_view line = listing.line(i);
    if (!line.starts_with("Note") && !line.starts_with("Tempo")) continue;
    rows += static_cast<size_t>(std::count(chosen.begin(), chosen.end(), trackOfLine[i]));
  }
  return rows;
}

}  // namespace

NoteTable CollectNoteRows(const Listing& listing, const std::vector<std::string>& tracks, Progress& progress) {
  NoteTable table;
  table.tracks = tracks;
  ActionIndex actions(table);
  // Track number of every line, read once for all chosen tracks.
  std::vector<double> trackOfLine(listing.size());
  for (size_t i = 0; i < listing.size(); ++i) trackOfLine[i] = TrackOfLine(listing.line(i));
  table.rows.reserve(RowsAtMost(listing, trackOfLine, tracks));
  std::string scratch;  // reused for every line
  EventFields fields;
  for (size_t k = 0; k < tracks.size(); ++k) {
    const double track = LeadingNumber(tracks[k]);
    for (size_t i = 0; i < listing.size(); ++i) {
      if (trackOfLine[i] != track) continue;
      if (ReadEvent(listing.line(i), scratch, fields)) {
        table.rows.push_back(RowOf(fields, k, actions));
      }
    }
    progress.advance(static_cast<int>(k));
  }
  return table;
}

bool RowOrdersAsNumbers(const NoteRow& row) {
  return OrdersAsNumber(row.start) && (row.isTempo() || OrdersAsNumber(row.length));
}

void SortNoteTable(NoteTable& table) {
  if (std::all_of(table.rows.begin(), table.rows.end(), RowOrdersAsNumbers)) {
    // The usual whole numbers: the rows are merged by their own values,
    // with no keys built beside them, and moved once.
    const std::vector<uint32_t> order = StableRunOrder(table.rows, InTimeOrder{});
    if (!order.empty()) ApplyOrder(table.rows, order);
    return;
  }
  // By start, then by length (a tempo row's empty length first), then in
  // the order the rows came: what a stable sort by length and then a stable
  // sort by start give.
  std::vector<SortCells> cells;
  cells.reserve(table.rows.size());
  for (const NoteRow& row : table.rows) cells.push_back({row.start, row.length, row.isTempo()});
  ApplyOrder(table.rows, StableNumberOrder(cells));
}

NoteTable BuildNoteTable(const Listing& listing, const std::vector<std::string>& tracks) {
  NoteTable table = CollectNoteRows(listing, tracks);
  SortNoteTable(table);
  return table;
}

size_t NoteTable::noteCount() const {
  return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [](const NoteRow& row) { return row.isNote(); }));
}

}  // namespace tonkari
