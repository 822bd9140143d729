// The ageing rule of the active-note table: counters are real numbers kept
// to 15 significant decimal digits after every update.
#pragma once

namespace tonkari {

// The value that the 15-significant-digit decimal text of x reads back as
// (the nearest double to x rounded to 15 digits, exact ties to even).
double RoundTo15Digits(double x);

// A counter after one step with `sounding` notes active:
// old + 1 + 1/sounding, rounded to 15 significant digits.
// Inline, so that a walk over the sounding notes divides once per step.
inline double AgeCounter(double counter, int sounding) { return RoundTo15Digits(counter + 1 + 1.0 / sounding); }

}  // namespace tonkari
