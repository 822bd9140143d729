// The note table list2: event records split into columns and ordered by time.

#include "app/form1.h"
#include "core/numbers.h"
#include "import/listing_fields.h"
#include "import/table_sort.h"

namespace tonkari {
namespace {

enum Column { kMode = 1, kDebut, kDuree, kAction, kOctave, kFin };

std::string FieldNumber(std::string_view record, char tag) {
  return PlainDecimal(LeadingNumber(RecordField(record, tag)));
}

void SplitRecord(Table& table, int row) {
  const std::string record = table.cell(row, kMode);
  if (record.find('T') != std::string::npos) {
    table.setCell(row, kMode, "T");
    table.setCell(row, kDebut, FieldNumber(record, 'P'));
    table.setCell(row, kOctave, FieldNumber(record, 'B'));
    return;
  }
  table.setCell(row, kMode, "N");
  table.setCell(row, kDebut, FieldNumber(record, 'P'));
  table.setCell(row, kDuree, FieldNumber(record, 'U'));
  table.setCell(row, kAction, RecordField(record, 'A'));
  table.setCell(row, kOctave, FieldNumber(record, 'o'));
  table.setCell(row, kFin,
                PlainDecimal(LeadingNumber(table.cell(row, kDebut)) + LeadingNumber(table.cell(row, kDuree))));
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
