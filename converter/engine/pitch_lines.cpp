#include "engine/pitch_lines.h"

#include <algorithm>
#include <bit>

namespace tonkari {

namespace {

// A key of a time (not NaN) that orders as the time does, so that the sort
// compares whole numbers. -0 comes before +0: events at one time meet with
// no time between them, in whichever order.
uint64_t OrderOf(double time) {
  const uint64_t bits = std::bit_cast<uint64_t>(time);
  return bits >> 63 ? ~bits : bits | (uint64_t{1} << 63);
}

}  // namespace

SpanEvents::SpanEvents(const std::vector<PitchSpan>& spans) {
  events_.reserve(spans.size() * 2);
  for (size_t i = 0; i < spans.size(); ++i) {
    if (!(spans[i].end > spans[i].start)) continue;
    const auto span = static_cast<uint32_t>(i);
    events_.push_back({OrderOf(spans[i].start), 1, span, spans[i].start});
    events_.push_back({OrderOf(spans[i].end), 0, span, spans[i].end});
  }
  // At one time the ends come first: a note that ends there no longer sounds.
  std::sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
    return a.order != b.order ? a.order < b.order : a.starts < b.starts;
  });
}

std::vector<double> TimeOnLine(const std::vector<PitchSpan>& spans, PitchLine line) {
  return TimeOnLine(spans, SpanEvents(spans), line, std::vector<bool>(spans.size(), true));
}

std::vector<double> TimeOnLine(const std::vector<PitchSpan>& spans, const SpanEvents& events, PitchLine line,
                               const std::vector<bool>& taken) {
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
  const SpanEvents::Event* before = nullptr;  // the last event taken
  for (const SpanEvents::Event& event : events.events_) {
    if (!taken[event.span]) continue;
    while (!sounding.empty() && ended[sounding.front()]) {
      std::pop_heap(sounding.begin(), sounding.end(), holdsAfter);
      sounding.pop_back();
    }
    if (before && !sounding.empty()) time[sounding.front()] += event.time - before->time;
    before = &event;
    if (event.starts) {
      sounding.push_back(event.span);
      std::push_heap(sounding.begin(), sounding.end(), holdsAfter);
    } else {
      ended[event.span] = true;
    }
  }
  return time;
}

}  // namespace tonkari
