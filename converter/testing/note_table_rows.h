// Test helper: note tables written row by row, and the cells a row shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "engine/note_table.h"

namespace tonkari::testing {

// One row of a test table, with its action as text.
struct TableRow {
  tonkari::NoteRow row;
  std::string action;
};

// A tempo row at `start`.
inline TableRow TempoRow(double start, double bpm) {
  TableRow spec;
  spec.row.kind = RowKind::kTempo;
  spec.row.start = start;
  spec.row.octave = bpm;
  return spec;
}

// A note row; its end is start plus length.
inline TableRow NoteRow(double start, double length, std::string action = "_c", double octave = 3) {
  TableRow spec{{}, std::move(action)};
  spec.row.start = start;
  spec.row.length = length;
  spec.row.octave = octave;
  spec.row.end = RoundTo15Digits(start + length);
  return spec;
}

// The table of these rows in this order, each action text kept once as the
// note table builder keeps it.
inline NoteTable MakeNoteTable(const std::vector<TableRow>& rows) {
  NoteTable table;
  for (const TableRow& spec : rows) {
    tonkari::NoteRow row = spec.row;
    const auto known = std::find(table.actions.begin(), table.actions.end(), spec.action);
    row.action = static_cast<uint32_t>(known - table.actions.begin());
    if (known == table.actions.end()) table.actions.push_back(spec.action);
    table.rows.push_back(row);
  }
  return table;
}

// The six cells of a row as a table view shows them: "Mode", "Debut",
// "Durée", "Action", "Octave", "Fin" (a tempo row has no length, action or end).
inline std::vector<std::string> Cells(const NoteTable& table, const tonkari::NoteRow& row) {
  if (row.isTempo()) return {"T", PlainDecimal(row.start), "", "", PlainDecimal(row.octave), ""};
  return {"N", PlainDecimal(row.start), PlainDecimal(row.length), std::string(table.action(row)),
          PlainDecimal(row.octave), PlainDecimal(row.end)};
}

// One cell of every row (0 "Mode" to 5 "Fin").
inline std::vector<std::string> CellColumn(const NoteTable& table, size_t cell) {
  std::vector<std::string> column;
  for (const tonkari::NoteRow& row : table.rows) column.push_back(Cells(table, row)[cell]);
  return column;
}

}  // namespace tonkari::testing
