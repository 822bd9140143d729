/*
 * Sweeps through the starts and ends of the spans in time order, keeping the sounding ones in a
 * set sorted by who holds the line. Each stretch between two events goes to the first of the set.
 * For the highest line, pitch 60 from 0 to 10 and pitch 72 from 4 to 6 get 8 and 2.
 */
#include "engine/pitch_lines.h"

#include <algorithm>
#include <set>

namespace tonkari {

std::vector<double> TimeOnLine(const std::vector<PitchSpan>& spans, PitchLine line) {
  struct Event {
    double time;
    bool starts;
    size_t span;
  };
  std::vector<Event> events;
  events.reserve(spans.size() * 2);
  for (size_t i = 0; i < spans.size(); ++i) {
    // With ends sorted first, an empty span would be erased before it was inserted and then sound
    // for ever.
    if (!(spans[i].end > spans[i].start)) continue;
    events.push_back({spans[i].start, true, i});
    events.push_back({spans[i].end, false, i});
  }
  // At one time the ends come first: a note that ends there no longer sounds.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.time != b.time ? a.time < b.time : a.starts < b.starts;
  });
  // The sounding spans, the one holding the line first.
  const auto holdsBefore = [&](size_t a, size_t b) {
    const PitchSpan& x = spans[a];
    const PitchSpan& y = spans[b];
    if (x.pitch != y.pitch) return line == PitchLine::kHighest ? x.pitch > y.pitch : x.pitch < y.pitch;
    if (x.rank != y.rank) return x.rank < y.rank;
    // Keeps equal spans distinct; the set would otherwise drop the second.
    return a < b;
  };
  std::set<size_t, decltype(holdsBefore)> sounding(holdsBefore);
  std::vector<double> time(spans.size(), 0.0);
  for (size_t i = 0; i < events.size(); ++i) {
    // Comes before the event is applied, since the stretch belongs to the spans that sounded until
    // now.
    if (i > 0 && !sounding.empty()) time[*sounding.begin()] += events[i].time - events[i - 1].time;
    if (events[i].starts) sounding.insert(events[i].span);
    else sounding.erase(events[i].span);
  }
  return time;
}

}  // namespace tonkari
