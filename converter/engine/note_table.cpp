#include "engine/note_table.h"

#include <algorithm>

#include "engine/listing_rows.h"
#include "engine/sort_order.h"

namespace tonkari {

NoteTable CollectNoteRows(const Listing& listing, const std::vector<std::string>& tracks, Progress& progress) {
  return ListingRows(listing, tracks).collect(tracks, progress);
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
