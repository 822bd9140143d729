// The top and bottom lines of notes that sound together: at each moment the
// highest (or lowest) sounding pitch, and which note holds it.
#pragma once

#include <vector>

namespace tonkari {

// A note as the lines see it: when it sounds and how high.
struct PitchSpan {
  double start = 0;  // any one unit of time for all spans
  double end = 0;    // a span that ends at or before its start never sounds
  int pitch = 0;
  double rank = 0;   // equal pitches: the lower rank holds the line (a track number)
};

enum class PitchLine { kHighest, kLowest };

// For every span, how long it holds the line: the highest (or lowest) pitch
// sounding at each moment; equal pitches go to the lower rank, then to the
// span that comes first in `spans`.
std::vector<double> TimeOnLine(const std::vector<PitchSpan>& spans, PitchLine line);

}  // namespace tonkari
