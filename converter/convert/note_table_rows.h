// Test helper: note table rows written straight into list2.
#pragma once

#include <string>
#include <vector>

#include "core/table.h"

namespace tonkari::testing {

// One list2 row: "Mode", "Debut", "Durée", "Action", "Octave", "Fin".
struct NoteTableRow {
  std::string mode, debut, duree, action, octave, fin;
};

// A tempo row at `debut` ms.
inline NoteTableRow TempoRow(const std::string& debut, const std::string& bpm) { return {"T", debut, "", "", bpm, ""}; }

// A note row; "Fin" is start plus length.
inline NoteTableRow NoteRow(int debut, int duree, const std::string& action = "_c", const std::string& octave = "3") {
  return {"N", std::to_string(debut), std::to_string(duree), action, octave, std::to_string(debut + duree)};
}

inline void FillNoteTable(Table& list2, const std::vector<NoteTableRow>& rows) {
  list2.clear();
  for (const NoteTableRow& row : rows) {
    const int r = list2.append(row.mode);
    const std::string* cells[] = {&row.debut, &row.duree, &row.action, &row.octave, &row.fin};
    for (int column = 2; column <= 6; ++column) list2.setCell(r, column, *cells[column - 2]);
  }
}

inline std::vector<std::string> ColumnOf(const Table& table, int column) {
  std::vector<std::string> cells;
  for (int r = 1; r <= table.count(); ++r) cells.emplace_back(table.cell(r, column));
  return cells;
}

}  // namespace tonkari::testing
