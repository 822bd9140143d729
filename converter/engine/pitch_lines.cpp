#include "engine/pitch_lines.h"

#include <algorithm>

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
    if (!(spans[i].end > spans[i].start)) continue;
    events.push_back({spans[i].start, true, i});
    events.push_back({spans[i].end, false, i});
  }
  // At one time the ends come first: a note that ends there no longer sounds.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.time != b.time ? a.time < b.time : a.starts < b.starts;
  });
  // The sounding spans as a heap whose top holds the line; a span that
  // ended leaves it when it comes to the top (a heap in one vector is
  // several times quicker than a tree of nodes).
  const auto holdsAfter = [&](size_t a, size_t b) {
    const PitchSpan& x = spans[a];
    const PitchSpan& y = spans[b];
    if (x.pitch != y.pitch) return line == PitchLine::kHighest ? x.pitch < y.pitch : x.pitch > y.pitch;
    if (x.rank != y.rank) return x.rank > y.rank;
    return a > b;
  };
  std::vector<size_t> sounding;
  std::vector<bool> ended(spans.size(), false);
  std::vector<double> time(spans.size(), 0.0);
  for (size_t i = 0; i < events.size(); ++i) {
    while (!sounding.empty() && ended[sounding.front()]) {
      std::pop_heap(sounding.begin(), sounding.end(), holdsAfter);
      sounding.pop_back();
    }
    if (i > 0 && !sounding.empty()) time[sounding.front()] += events[i].time - events[i - 1].time;
    if (events[i].starts) {
      sounding.push_back(events[i].span);
      std::push_heap(sounding.begin(), sounding.end(), holdsAfter);
    } else {
      ended[events[i].span] = true;
    }
  }
  return time;
}

}  // namespace tonkari
