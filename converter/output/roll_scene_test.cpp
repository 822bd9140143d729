/*
 * Checks the scenes of a window's roll, its scrolling, the zoom steps and the palette, with no
 * toolkit or font behind them. Most tests build a roll with LongRoll, lay it out with the fixed
 * letter widths of Metrics and pick one kind of piece out of the scene with All or Labels. The
 * positions found are compared with WindowPlot for the same roll, window and metrics, so the three
 * must match within a test. Several checks go by index and so rely on the painting order of the
 * pieces.
 */
#include "output/roll_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tonkari {
namespace {

// Every byte of a label counts as 7 px, so "track 1" is 49 px wide and expected positions can be
// worked out by hand. All sizes grow with `unit`, as they would on a screen at 200 % with 2.
RollMetrics Metrics(double unit = 1) {
  RollMetrics metrics;
  metrics.unit = unit;
  metrics.textHeight = 16 * unit;
  metrics.textAscent = 10 * unit;
  metrics.textWidth = [unit](std::string_view text) { return 7 * unit * static_cast<double>(text.size()); };
  return metrics;
}

// A note of every second for 100 s, c3 to c6 (48 to 84), and a channel of
// two runs.
Roll LongRoll(size_t tracks = 2) {
  // `tracks` must be at least 1, since the notes are dealt out to them by a remainder.
  Roll roll;
  for (size_t i = 0; i < tracks; ++i) roll.tracks.push_back(std::to_string(i + 1));
  for (int second = 0; second < 100; ++second) {
    // The pitch climbs a semitone a second and starts over after 37 of them: second 36 has pitch
    // 84, second 37 has 48 again.
    const int pitch = 48 + second % 37;
    // The last field is false for seconds 0, 3, 6 and so on, so the roll holds both kinds of note.
    roll.notes.push_back({second * 1000.0, second * 1000.0 + 500, pitch, uint32_t(second % tracks), second % 3 != 0});
  }
  roll.channel.runs = {{0, 400, 60}, {50'000, 50'400, 72}};
  roll.channel.end = 100'000;
  // The extents are taken from the notes and the channel, so both must be filled in before this.
  roll.extents = ExtentsOf(roll.notes, roll.channel);
  return roll;
}

// Copies the pieces of one kind and keeps their painting order, which the tests that index the
// result depend on.
template <class Piece>
std::vector<Piece> All(const RollScene& scene) {
  std::vector<Piece> found;
  for (const ScenePiece& piece : scene.pieces) {
    if (const auto* p = std::get_if<Piece>(&piece)) found.push_back(*p);
  }
  return found;
}

// The labels of the scene by their text, with their positions.
std::multimap<std::string, SceneLabel> Labels(const RollScene& scene) {
  // A multimap keeps a label that is painted twice, so that a count of 1 proves it was painted
  // once; a map would hide the second.
  std::multimap<std::string, SceneLabel> labels;
  for (const SceneLabel& label : All<SceneLabel>(scene)) labels.emplace(label.text, label);
  return labels;
}

TEST(WindowScene, PitchLabelsStayInTheirStripAndTimeLabelsStayWholeWhileScrolling) {
  const Roll roll = LongRoll();
  const RollMetrics metrics = Metrics();
  RollWindow window{.width = 600, .height = 300, .pixelsPerSecond = 40};
  const RollPlot plot = WindowPlot(roll, window, metrics);
  const double range = ScrollRange(roll, window, metrics);
  // 100 s at 40 px a second, less the plot's width, plus the end's margin.
  EXPECT_DOUBLE_EQ(range, 4000 + 8 - plot.width);
  // The view before scrolling, which the pitch labels are compared with at each scroll below.
  const auto atRest = Labels(WindowScene(roll, window, metrics));

  // Both ends of the scroll range, and two places between them: at 40 px a second, 360 px is 9 s
  // and 3100 px is 77.5 s.
  for (const double scrolled : {0.0, 360.0, 3100.0, range}) {
    SCOPED_TRACE(scrolled);
    window.scrolled = scrolled;
    const RollPlot now = WindowPlot(roll, window, metrics);
    const auto labels = Labels(WindowScene(roll, window, metrics));
    // Every octave named once, where it was before scrolling.
    for (const char* octave : {"c3", "c4", "c5", "c6"}) {
      // This has to stop the test when it fails, because the lines below dereference what find()
      // returns.
      ASSERT_EQ(labels.count(octave), 1u) << octave;
      EXPECT_EQ(labels.find(octave)->second.y, atRest.find(octave)->second.y);
      EXPECT_EQ(labels.find(octave)->second.x, atRest.find(octave)->second.x);
      EXPECT_LT(labels.find(octave)->second.x, plot.left);
    }
    // The seconds in view are named whole, inside the view; each at its line.
    int seconds = 0;
    for (const auto& [text, label] : labels) {
      if (!text.ends_with(" s")) continue;
      ++seconds;
      // Time labels are centred on their x, so half the width lies on each side.
      const double half = metrics.textWidth(text) / 2;
      EXPECT_GE(label.x - half, 0) << text;
      EXPECT_LE(label.x + half, window.width) << text;
      // stod reads the number and stops at the unit: "84 s" gives 84,000 ms. The millisecond of
      // slack below allows for rounding at the plot's edges.
      const double ms = std::stod(text) * 1000;
      EXPECT_GE(ms, now.msAt(now.left) - 1) << text;
      EXPECT_LE(ms, now.msAt(now.left + now.width) + 1) << text;
    }
    EXPECT_GE(seconds, 3);
  }
  // Scrolled to 84 s: its label is written whole.
  window.scrolled = 84 * 40 - 100;
  EXPECT_EQ(Labels(WindowScene(roll, window, metrics)).count("84 s"), 1u);
}

TEST(WindowScene, PitchLabelsStayWithinThePlotsHeight) {
  const Roll roll = LongRoll();
  const RollMetrics metrics = Metrics();
  // From a roomy view to one where the rows are thinner than a label.
  for (const double height : {400.0, 160.0, 120.0, 90.0}) {
    SCOPED_TRACE(height);
    const RollWindow window{.width = 600, .height = height};
    const RollPlot plot = WindowPlot(roll, window, metrics);
    size_t named = 0;
    for (const SceneLabel& label : All<SceneLabel>(WindowScene(roll, window, metrics))) {
      // The pitch labels are told from the others by their anchor: they end at their x, beside the
      // plot.
      if (label.anchor != Anchor::End) continue;
      ++named;
      // y is the baseline, so the label reaches from y less the ascent down to y, and both ends
      // must lie in the plot.
      EXPECT_GE(label.y - metrics.textAscent, plot.top) << label.text;
      EXPECT_LE(label.y, plot.top + plot.height) << label.text;
    }
    // Without this the test would also pass for a view that names no pitch at all.
    EXPECT_GE(named, 1u);
  }
}

TEST(WindowScene, TheStripsArePaintedOverThePlot) {
  const Roll roll = LongRoll();
  const RollMetrics metrics = Metrics();
  const RollWindow window{.width = 600, .height = 300, .scrolled = 1000};
  const RollScene scene = WindowScene(roll, window, metrics);
  const RollPlot plot = WindowPlot(roll, window, metrics);
  // After the last bar: paper over the pitch strip, the legend and the time strip.
  size_t lastBar = 0;
  std::vector<SceneRect> papersAfter;
  for (size_t i = 0; i < scene.pieces.size(); ++i) {
    const auto* rect = std::get_if<SceneRect>(&scene.pieces[i]);
    if (rect && rect->bar) lastBar = i;
  }
  // Starting at the bar itself does no harm, as it isn't painted in paper.
  for (size_t i = lastBar; i < scene.pieces.size(); ++i) {
    const auto* rect = std::get_if<SceneRect>(&scene.pieces[i]);
    if (rect && rect->ink == Ink::Paper) papersAfter.push_back(*rect);
  }
  ASSERT_EQ(papersAfter.size(), 3u);
  EXPECT_EQ(papersAfter[0].width, plot.left);
  EXPECT_EQ(papersAfter[1].height, plot.top);
  EXPECT_EQ(papersAfter[2].y, plot.top + plot.height);
  // Only the bars in view, each where the plot puts it.
  const double from = plot.msAt(plot.left), to = plot.msAt(plot.left + plot.width);
  size_t inView = 0;
  // A note counts when any part of it is in view. The scroll of 1000 px hides 25 s, so the note
  // that ends at 24.5 s is out and the one that starts at 25 s is the first bar.
  for (const RollNote& note : roll.notes) inView += note.end >= from && note.start <= to;
  std::vector<SceneRect> bars;
  for (const SceneRect& rect : All<SceneRect>(scene)) {
    if (rect.bar && rect.ink == Ink::Track) bars.push_back(rect);
  }
  EXPECT_EQ(bars.size(), inView);
  ASSERT_FALSE(bars.empty());
  EXPECT_NEAR(plot.msAt(bars.front().x), std::ceil(from / 1000) * 1000, 1e-6);
}

TEST(WindowScene, LegendNamesEveryTrackTheChannelAndTheUnheardOutline) {
  const RollMetrics metrics = Metrics();
  const Roll roll = LongRoll(3);
  const RollScene scene = WindowScene(roll, RollWindow{.width = 800, .height = 300}, metrics);
  const auto labels = Labels(scene);
  for (const char* name : {"channel", "not heard", "track 1", "track 2", "track 3"}) {
    EXPECT_EQ(labels.count(name), 1u) << name;
  }
  std::vector<SceneRect> swatches;
  // Swatches have no mark of their own: they are the rectangles left once bars, paper and the
  // black keys' rows are taken away.
  for (const SceneRect& rect : All<SceneRect>(scene)) {
    if (!rect.bar && rect.ink != Ink::Paper && rect.ink != Ink::BlackKey) swatches.push_back(rect);
  }
  // One for the channel, one for the unheard outline and three for the tracks, in that order.
  ASSERT_EQ(swatches.size(), 5u);
  EXPECT_EQ(swatches[0].ink, Ink::Channel);
  EXPECT_TRUE(swatches[1].outlined);
  for (uint32_t track = 0; track < 3; ++track) EXPECT_EQ(swatches[2 + track].track, track);

  // Forty tracks in a narrow window: two rows, and the rest counted.
  const Roll many = LongRoll(40);
  const RollScene narrow = WindowScene(many, RollWindow{.width = 400, .height = 300}, metrics);
  const auto names = Labels(narrow);
  EXPECT_EQ(names.count("track 1"), 1u);
  EXPECT_EQ(names.count("track 40"), 0u);
  size_t more = 0;
  for (const auto& [text, label] : names) more += text.ends_with(" more");
  EXPECT_EQ(more, 1u);
  // Two legend rows of 16 px with 4 px above and below put the plot's top at 40.
  EXPECT_EQ(WindowPlot(many, RollWindow{.width = 400, .height = 300}, metrics).top, 4 + 2 * 16 + 4);
}

TEST(WindowScene, PositionLineAndEmptyRoll) {
  const Roll roll = LongRoll();
  const RollMetrics metrics = Metrics(2);
  RollWindow window{.width = 1200, .height = 600, .positionMs = 2000};
  const RollPlot plot = WindowPlot(roll, window, metrics);
  std::vector<SceneLine> position;
  for (const SceneLine& line : All<SceneLine>(WindowScene(roll, window, metrics))) {
    if (line.ink == Ink::Position) position.push_back(line);
  }
  ASSERT_EQ(position.size(), 1u);
  EXPECT_DOUBLE_EQ(position[0].x0, plot.left + 2 * 40 * 2);  // 2 s at 40 px a second, at 200 %
  EXPECT_EQ(WindowScene(roll, window, metrics).lineWidth, 2);
  window.positionMs = -1;
  for (const SceneLine& line : All<SceneLine>(WindowScene(roll, window, metrics))) EXPECT_NE(line.ink, Ink::Position);

  // A roll without notes has no pitch, so the hint is the only label: no legend, pitches or
  // seconds.
  const RollScene empty = WindowScene(Roll{}, window, metrics);
  ASSERT_EQ(All<SceneLabel>(empty).size(), 1u);
  EXPECT_EQ(All<SceneLabel>(empty)[0].text, "Choose tracks to see their notes");
}

TEST(WindowScene, ScrollToShowKeepsAThirdOnEachSide) {
  const Roll roll = LongRoll();
  const RollMetrics metrics = Metrics();
  RollWindow window{.width = 634, .height = 300, .pixelsPerSecond = 40};
  const double third = WindowPlot(roll, window, metrics).width / 3;
  struct Case {
    double scrolled, ms, expected;
  };
  // At 40 px a second, 1 s is at 40 px and shows already, so the scroll stays 0. 30 s is at 1200
  // px: coming from the left it lands a third from the right edge, coming from the right a third
  // from the left edge. 82.5 s is at 3300 px, in view at a scroll of 3000.
  for (const Case& c : {Case{0, 1000, 0}, Case{0, 30'000, 1200 - 2 * third}, Case{2000, 30'000, 1200 - third},
                        Case{3000, 82'500, 3000}}) {
    window.scrolled = c.scrolled;
    EXPECT_DOUBLE_EQ(ScrollToShow(roll, window, metrics, c.ms), c.expected) << c.scrolled << " " << c.ms;
  }
  window.scrolled = 0;
  // The end of the roll is at 4000 px, and a third of the plot to its right would scroll past the
  // range, so the range limits it.
  EXPECT_DOUBLE_EQ(ScrollToShow(roll, window, metrics, 100'000), ScrollRange(roll, window, metrics));
}

TEST(RollZoom, StaysWithinItsLimits) {
  struct Case {
    double from, spanMs, in, out;
  };
  // 1900 × 1.5 would be 2850 and is held at 2000; 2.5 / 1.5 would be 1.67 and is held at 2. For
  // twelve hours, 43,200 s, the widest roll allows about 92.6 px a second, less than the 120 that
  // a step from 80 would give.
  for (const Case& c : {Case{40, 100'000, 60, 40 / 1.5}, Case{1900, 100'000, 2000, 1900 / 1.5},
                        Case{2.5, 100'000, 3.75, 2}, Case{2000, 100'000, 2000, 2000 / 1.5},
                        // Twelve hours: no wider than the widest roll.
                        Case{80, 12 * 3600'000.0, 4'000'000 / (12 * 3600.0), 80 / 1.5}}) {
    EXPECT_DOUBLE_EQ(RollZoom::In(c.from, c.spanMs), c.in) << c.from;
    EXPECT_DOUBLE_EQ(RollZoom::Out(c.from), c.out) << c.from;
  }
}

TEST(ColourOf, TracksCycleThroughThePalette) {
  // With ten colours, tracks 3 and 13 look the same.
  EXPECT_EQ(ColourOf(Ink::Track, 3), ColourOf(Ink::Track, 3 + kTrackColours));
  EXPECT_NE(ColourOf(Ink::Track, 0), ColourOf(Ink::Track, 1));
  EXPECT_NE(ColourOf(Ink::Channel), ColourOf(Ink::Track, 0));
}

}  // namespace
}  // namespace tonkari
