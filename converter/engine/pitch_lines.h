// The top and bottom lines of notes that sound together: at each moment the
// highest (or lowest) sounding pitch, and which note holds it.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The starts and ends of spans in time order (at one time the ends first),
// sorted once for every line worked out from them.
class SpanEvents {
 public:
  explicit SpanEvents(const std::vector<PitchSpan>& spans);

 private:
  friend std::vector<double> TimeOnLine(const std::vector<PitchSpan>&, const SpanEvents&, PitchLine,
                                        const std::vector<bool>&);
  struct Event {
    uint64_t order;  // the time as a key that orders as the time does
    uint32_t starts : 1, span : 31;
    double time;
  };
  std::vector<Event> events_;
};

// For every span, how long it holds the line: the highest (or lowest) pitch
// sounding at each moment; equal pitches go to the lower rank, then to the
// span that comes first in `spans`.
std::vector<double> TimeOnLine(const std::vector<PitchSpan>& spans, PitchLine line);
// The same among the spans that `taken` marks alone, from the events of all
// of `spans`: as if the others were not there (they hold the line for 0).
std::vector<double> TimeOnLine(const std::vector<PitchSpan>& spans, const SpanEvents& events, PitchLine line,
                               const std::vector<bool>& taken);

}  // namespace tonkari
