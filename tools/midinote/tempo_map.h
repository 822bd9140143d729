#pragma once

#include <cstdint>
#include <vector>

#include "smf.h"

namespace midinote {

// Converts ticks of one sequence to real milliseconds. With a metrical
// division every tempo change is followed (120 bpm before the first one);
// with an SMPTE division a tick has a fixed length and tempo events do not
// change timing.
constexpr std::uint32_t kDefaultUsPerQuarter = 500000;  // 120 bpm

double BpmOf(std::uint32_t us_per_quarter);

class TempoMap {
 public:
  // `tempos` must be sorted by ticks; of several at the same tick the last
  // one holds.
  TempoMap(const FileHeader& header, const std::vector<TempoEvent>& tempos);

  // Inline, since a note needs two: most songs keep one tempo, their map
  // one segment.
  double Ms(std::uint64_t ticks) const {
    const Segment& segment = segments_.size() == 1 ? segments_.front() : SegmentOf(ticks);
    return segment.ms +
           static_cast<double>(ticks - segment.ticks) * segment.ms_numerator / segment.ms_denominator;
  }

  // Tempo in force at tick 0, in microseconds per quarter note and in beats
  // per minute.
  std::uint32_t OpeningUsPerQuarter() const { return opening_us_; }
  double OpeningBpm() const { return BpmOf(opening_us_); }

 private:
  // From `ticks` on, one tick lasts ms_numerator / ms_denominator ms.
  struct Segment {
    std::uint64_t ticks;
    double ms;
    double ms_numerator;
    double ms_denominator;
  };
  const Segment& SegmentOf(std::uint64_t ticks) const;  // the one `ticks` lies in

  std::vector<Segment> segments_;
  std::uint32_t opening_us_ = kDefaultUsPerQuarter;
};

}  // namespace midinote
