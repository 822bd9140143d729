// The arithmetic of the timeline preparation, shared by the step and by
// Convert's check of the song length before the step runs.
#pragma once

#include "core/table.h"

namespace tonkari {

// Turns positions and lengths of note table rows from milliseconds into
// steps. Walking the rows from 2 on: every note row's values and every
// row's position are divided by the divisor and truncated; then every row
// that is not a tempo row has its values divided by the ratio of the
// current tempo (that of the last tempo row passed) to the reference tempo
// and truncated again.
class TimelineScale {
 public:
  TimelineScale(double divisor, double referenceTempo)
      : divisor_(divisor), reference_(referenceTempo), current_(referenceTempo) {}

  // A "T" row: its rounded tempo rules the rows below it.
  void tempoRow(double tempo);
  // The division pass: ms / divisor, truncated.
  double divided(double ms) const;
  // The tempo pass on a value the division pass wrote (or left) as text.
  double rescaled(double value) const;

 private:
  double divisor_;
  double reference_;
  double current_;
};

// Reference tempo: row 1's "Octave" cell, rounded to the nearest whole number.
double ReferenceTempo(const Table& list2);

// The last step of the walk once the timeline is prepared with this divisor:
// "Fin", or "Debut" for a "T" row, of the last row that survives the
// lost-note pass, rounded to the nearest whole number; 0 when none survives.
double LastStepAfterTimeline(const Table& list2, double divisor);

}  // namespace tonkari
