#include "engine/pitch_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tonkari {
namespace {

TEST(TimeOnLine, TheTopAndBottomLineOfOverlappingSpans) {
  // 0..10 pitch 60, 2..6 pitch 64, 4..8 pitch 64 of a lower rank, 6..6 never sounds.
  const std::vector<PitchSpan> spans = {{0, 10, 60, 1}, {2, 6, 64, 2}, {4, 8, 64, 1}, {6, 6, 70, 1}};
  EXPECT_EQ(TimeOnLine(spans, PitchLine::kHighest), (std::vector<double>{4, 2, 4, 0}));
  EXPECT_EQ(TimeOnLine(spans, PitchLine::kLowest), (std::vector<double>{10, 0, 0, 0}));
}

// Spans that `taken` leaves out are as if absent: each taken span holds the
// line as long as among the taken spans alone, the others for 0.
TEST(TimeOnLine, AmongTheTakenSpansAsIfTheOthersWereAbsent) {
  std::mt19937 random(7);
  const double times[] = {-2.5, -1, -0.0, 0.0, 0.5, 3, 1e300};
  for (int round = 0; round < 500; ++round) {
    std::vector<PitchSpan> spans(random() % 40);
    std::vector<bool> taken(spans.size());
    std::vector<PitchSpan> alone;
    for (size_t i = 0; i < spans.size(); ++i) {
      PitchSpan& span = spans[i];
      span.start = random() % 4 ? static_cast<double>(random() % 30) : times[random() % 7];
      span.end = random() % 4 ? span.start + static_cast<double>(random() % 12) - 2 : times[random() % 7];
      span.pitch = 60 + static_cast<int>(random() % 4);
      span.rank = random() % 3;
      taken[i] = random() % 3 != 0;
      if (taken[i]) alone.push_back(span);
    }
    const SpanEvents events(spans);
    for (const PitchLine line : {PitchLine::kHighest, PitchLine::kLowest}) {
      const std::vector<double> among = TimeOnLine(spans, events, line, taken);
      const std::vector<double> expected = TimeOnLine(alone, line);
      for (size_t i = 0, k = 0; i < spans.size(); ++i) {
        EXPECT_EQ(among[i], taken[i] ? expected[k++] : 0.0) << "round " << round << ", span " << i;
      }
    }
  }
}

}  // namespace
}  // namespace tonkari
