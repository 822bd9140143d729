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

// Splits the record in the first cell of a row into the row's cells. The
// fields are read before any cell is written, since writing replaces the record.
void SplitRecord(Table& table, int row) {
  const std::string_view record = table.cell(row, kMode);
  if (record.find('T') != std::string_view::npos) {
    std::string debut = FieldNumber(record, 'P');
    std::string tempo = FieldNumber(record, 'B');
    table.setCell(row, kMode, "T");
    table.setCell(row, kDebut, std::move(debut));
    table.setCell(row, kOctave, std::move(tempo));
    return;
  }
  std::string debut = FieldNumber(record, 'P');
  std::string duree = FieldNumber(record, 'U');
  std::string action(RecordField(record, 'A'));
  std::string octave = FieldNumber(record, 'o');
  std::string fin = PlainDecimal(LeadingNumber(debut) + LeadingNumber(duree));
  table.setCell(row, kMode, "N");
  table.setCell(row, kDebut, std::move(debut));
  table.setCell(row, kDuree, std::move(duree));
  table.setCell(row, kAction, std::move(action));
  table.setCell(row, kOctave, std::move(octave));
  table.setCell(row, kFin, std::move(fin));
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
