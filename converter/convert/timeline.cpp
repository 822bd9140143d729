#include "convert/timeline.h"

#include <array>

#include "app/form1.h"
#include "convert/age_counter.h"
#include "core/numbers.h"

namespace tonkari {
namespace {

enum Column { kMode = 1, kDebut = 2, kDuree = 3, kOctave = 5, kFin = 6 };

double CellNumber(const Table& table, int row, int column) { return LeadingNumber(table.cell(row, column)); }
bool IsTempoRow(const Table& table, int row) { return table.cell(row, kMode) == "T"; }
bool IsNoteRow(const Table& table, int row) { return table.cell(row, kMode) == "N"; }

// New values of one row from 2 on (row 1 is never changed), in the order
// "Durée", "Debut", "Fin". A "T" row changes only its position and leaves
// `scale` with its tempo.
std::array<double, 3> PreparedValues(const Table& list2, int row, TimelineScale& scale) {
  const double duree = CellNumber(list2, row, kDuree);
  const double debut = scale.divided(CellNumber(list2, row, kDebut));
  const double fin = CellNumber(list2, row, kFin);
  if (IsTempoRow(list2, row)) {
    scale.tempoRow(CellNumber(list2, row, kOctave));
    return {duree, debut, fin};
  }
  // The division pass wrote its results as text, which the tempo pass reads
  // back: only 15 significant digits carry over.
  if (IsNoteRow(list2, row)) {
    return {scale.rescaled(RoundTo15Digits(scale.divided(duree))), scale.rescaled(RoundTo15Digits(debut)),
            scale.rescaled(RoundTo15Digits(scale.divided(fin)))};
  }
  return {scale.rescaled(duree), scale.rescaled(RoundTo15Digits(debut)), scale.rescaled(fin)};
}

}  // namespace

void TimelineScale::tempoRow(double tempo) { current_ = RoundHalfEven(tempo); }

double TimelineScale::divided(double ms) const { return Truncate(ms / divisor_); }

double TimelineScale::rescaled(double value) const { return Truncate(value / (current_ / reference_)); }

double ReferenceTempo(const Table& list2) { return RoundHalfEven(CellNumber(list2, 1, kOctave)); }

double LastStepAfterTimeline(const Table& list2, double divisor) {
  const int rows = list2.count();
  if (rows == 0) return 0;
  TimelineScale scale(divisor, ReferenceTempo(list2));
  auto lost = [&](int row, double duree) { return IsNoteRow(list2, row) && duree == 0; };
  double last = 0;
  if (!lost(1, CellNumber(list2, 1, kDuree))) {
    last = IsTempoRow(list2, 1) ? CellNumber(list2, 1, kDebut) : CellNumber(list2, 1, kFin);
  }
  for (int row = 2; row <= rows; ++row) {
    const bool tempo = IsTempoRow(list2, row);
    const auto [duree, debut, fin] = PreparedValues(list2, row, scale);
    // Cells are read back from their text, so keep 15 significant digits.
    if (!lost(row, RoundTo15Digits(duree))) last = RoundTo15Digits(tempo ? debut : fin);
  }
  return RoundHalfEven(last);
}

void Form1::PrepareTimeline() {
  const int rows = list2.count();
  int lost = 0;
  if (rows > 0) {
    TimelineScale scale(LeadingNumber(txtduree.caption), ReferenceTempo(list2));
    for (int row = 2; row <= rows; ++row) {
      const bool tempo = IsTempoRow(list2, row);
      const auto [duree, debut, fin] = PreparedValues(list2, row, scale);
      list2.setCell(row, kDebut, LeadingBlankDecimalText(debut));
      if (tempo) continue;
      list2.setCell(row, kDuree, LeadingBlankDecimalText(duree));
      list2.setCell(row, kFin, LeadingBlankDecimalText(fin));
    }
    list2.removeWhere([&](int row) {
      const bool gone = IsNoteRow(list2, row) && CellNumber(list2, row, kDuree) == 0;
      lost += gone ? 1 : 0;
      return gone;
    });
  }
  txtlose.caption = PlainDecimal(lost);
}

}  // namespace tonkari
