// The note table list2: event records split into columns and ordered by time.

#include "app/form1.h"
#include "core/numbers.h"
#include "import/listing_fields.h"
#include "import/table_sort.h"

namespace tonkari {
namespace {

enum Column { kMode = 1, kDebut, kDuree, kAction, kOctave, kFin };

DecimalText FieldNumber(std::string_view record, char tag) {
  return PlainDecimalText(LeadingNumber(RecordField(record, tag)));
}

// Splits the record in the first cell of a row into the row's cells. The
// fields are read before any cell is written, and the record's cell last,
// since writing it replaces the record.
void SplitRecord(Table& table, int row) {
  const std::string_view record = table.cell(row, kMode);
  if (record.find('T') != std::string_view::npos) {
    const DecimalText debut = FieldNumber(record, 'P');
    const DecimalText tempo = FieldNumber(record, 'B');
    table.setCell(row, kDebut, debut);
    table.setCell(row, kOctave, tempo);
    table.setCell(row, kMode, "T");
    return;
  }
  const DecimalText debut = FieldNumber(record, 'P');
  const DecimalText duree = FieldNumber(record, 'U');
  const std::string_view action = RecordField(record, 'A');
  const DecimalText octave = FieldNumber(record, 'o');
  const DecimalText fin = PlainDecimalText(LeadingNumber(debut) + LeadingNumber(duree));
  table.setCell(row, kDebut, debut);
  table.setCell(row, kDuree, duree);
  table.setCell(row, kAction, action);
  table.setCell(row, kOctave, octave);
  table.setCell(row, kFin, fin);
  table.setCell(row, kMode, "N");
}

}  // namespace

void Form1::ClearTrackList() {
  list2.clear();
  list2.setSorted(false);
  list2.setSortKey(0);
  list2.setSortOrder(0);
}

void Form1::CreateTrackList() {
  if (list1.empty()) return;
  beginProgress("Create the list of the data tracks...", 0, list2.count(), 0);
  list2.prepareColumns(kFin);
  for (int i = 1; i <= list2.count(); ++i) {
    SplitRecord(list2, i);
    stepProgress(i);
  }
  list2.setSorted(true);
  SortTable(list2, kDuree, kSortNumbers, true);
  SortTable(list2, kDebut, kSortNumbers, true);
  endProgress();
}

}  // namespace tonkari
