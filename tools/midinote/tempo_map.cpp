/*
 * Turns tempo events, which have to come sorted by tick, into segments that each hold a start
 * tick, its time in milliseconds and the length of a tick as a fraction, so that a tick is timed
 * from the segment it falls in.
 */
#include "tempo_map.h"

#include <algorithm>

namespace midinote {

double BpmOf(std::uint32_t us_per_quarter) { return 60'000'000.0 / us_per_quarter; }

TempoMap::TempoMap(const FileHeader& header, const std::vector<TempoEvent>& tempos) {
  for (const TempoEvent& tempo : tempos) {
    if (tempo.ticks == 0) opening_us_ = tempo.us_per_quarter;
  }

  if (header.smpte_fps != 0) {
    // 29 stands for 29.97 frames per second: a frame lasts 1001/30 ms.
    bool drop_frame = header.smpte_fps == 29;
    double fps = drop_frame ? 30.0 : header.smpte_fps;
    segments_.push_back(
        Segment{0, 0.0, drop_frame ? 1001.0 : 1000.0, fps * header.ticks_per_frame});
    return;
  }
  double ms_denominator = 1000.0 * header.ticks_per_quarter;
  segments_.push_back(Segment{0, 0.0, static_cast<double>(kDefaultUsPerQuarter), ms_denominator});
  for (const TempoEvent& tempo : tempos) {
    Segment& last = segments_.back();
    if (tempo.ticks == last.ticks) {
      last.ms_numerator = tempo.us_per_quarter;
    } else {
      // Ms works on the segments built so far, so the start time includes the earlier tempos: at
      // 480 ticks per quarter, 500000 up to tick 960 puts the new segment at 1000 ms.
      segments_.push_back(Segment{tempo.ticks, Ms(tempo.ticks), static_cast<double>(tempo.us_per_quarter),
                                  ms_denominator});
    }
  }
}

const TempoMap::Segment& TempoMap::SegmentOf(std::uint64_t ticks) const {
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), ticks,
                                      [](std::uint64_t t, const Segment& s) { return t < s.ticks; });
  // The first segment starts at tick 0, so `after` is never begin(); a tick equal to a segment's
  // start belongs to that segment.
  return *(after - 1);
}

}  // namespace midinote
