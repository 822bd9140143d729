/*
 * Lays out a piano roll as a list of rectangles, lines and labels, either for a scrolling window
 * or as one whole picture. Both scenes place the legend first, because its number of rows decides
 * where the plot begins. They then fill in a RollPlot, which maps times to x and pitches to y, and
 * the helpers append their pieces through it. The order of the list matters: the window scene
 * covers scrolled bars with later paper strips. Nothing is kept between calls, so the scroll
 * functions compute the window's plot anew and agree with what is drawn.
 */
#include "output/roll_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tonkari {
namespace {

// The table has kTrackColours entries and track numbers are reduced by the same constant, so a
// lookup stays inside it. Change the constant together with the colours.
constexpr std::array<Rgb, kTrackColours> kTrackPalette = {{{0xae, 0xc7, 0xe8},
                                                           {0xff, 0xbb, 0x78},
                                                           {0x98, 0xdf, 0x8a},
                                                           {0xff, 0x98, 0x96},
                                                           {0xc5, 0xb0, 0xd5},
                                                           {0xc4, 0x9c, 0x94},
                                                           {0xf7, 0xb6, 0xd2},
                                                           {0xc7, 0xc7, 0xc7},
                                                           {0xdb, 0xdb, 0x8d},
                                                           {0x9e, 0xda, 0xe5}}};

// The picture: 100 px a second and 8 px a semitone, squeezed.
constexpr double kPicturePxPerMs = 0.1;
// At 0.1 px a millisecond this width is reached after 600,000 ms, so a roll longer than ten
// minutes is squeezed.
constexpr double kPictureMostWidth = 60000;
constexpr double kPictureRowPx = 8;
// With rows of 8 px this limit takes effect beyond 200 rows.
constexpr double kPictureMostHeight = 1600;
constexpr int kPicturePitchMargin = 2;  // semitones shown beyond the highest and lowest pitch
constexpr double kPictureLeft = 56, kPictureRight = 24;
constexpr int kWindowPitchMargin = 1;
constexpr int kWindowLegendRows = 2;

// In pixels of a 96-DPI screen.
constexpr double kPad = 8;           // around the picture's title and legend
// Scaled by metrics.unit in TimeAxis, so the lines keep their apparent distance on a denser
// screen.
constexpr double kLeastTickPx = 80;  // between two second lines
constexpr double kLeastShadedRowPx = 3;  // thinner rows are not shaded as black keys
constexpr double kSwatch = 10;

// One entry of the legend: a swatch and its name.
struct LegendItem {
  SceneRect swatch;
  std::string name;
};

// The finished pieces with the room they take: the rows push the plot down, and the width can
// widen the picture.
struct PlacedLegend {
  std::vector<ScenePiece> pieces;
  int rows = 0;
  double width = 0;  // of its widest row
};

// Counts the 4 px gap before the name and 16 px after it, which separate it from the next entry.
// With a unit of 1, a name 30 px wide makes an entry of 60.
double ItemWidth(const LegendItem& item, const RollMetrics& metrics) {
  return (kSwatch + 4 + 16) * metrics.unit + metrics.textWidth(item.name);
}

// The channel, the unheard notes' outline, then every track.
std::vector<LegendItem> LegendItems(const Roll& roll) {
  // The two fixed entries stand ahead of the tracks because PlaceLegend drops entries from the end
  // when the rows run out.
  std::vector<LegendItem> items;
  items.push_back({SceneRect{.ink = Ink::Channel}, "channel"});
  items.push_back({SceneRect{.ink = Ink::Track, .track = 0, .outlined = true}, "not heard"});
  for (size_t i = 0; i < roll.tracks.size(); ++i) {
    items.push_back({SceneRect{.ink = Ink::Track, .track = static_cast<uint32_t>(i % kTrackColours)},
                     "track " + roll.tracks[i]});
  }
  return items;
}

// The legend in rows from (x, top), each row at most `width` px wide and at
// most `mostRows` rows; the tracks that find no room are counted at the end.
PlacedLegend PlaceLegend(std::vector<LegendItem> items, double x, double top, double width, int mostRows,
                         const RollMetrics& metrics) {
  PlacedLegend legend;
  const double u = metrics.unit;
  double at = x;
  int row = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const double itemWidth = ItemWidth(items[i], metrics);
    // The first entry of a row is placed even when it is too wide; moving it down would gain
    // nothing and leave an empty row.
    if (at > x && at + itemWidth > x + width) {
      if (row + 1 >= mostRows) {
        // Entry i itself has not been placed, so it is part of the count: stopping at i = 9 of 12
        // entries gives "+3 more".
        const std::string more = "+" + std::to_string(items.size() - i) + " more";
        legend.pieces.push_back(SceneLabel{at, top + row * metrics.textHeight + metrics.textAscent, more});
        at += metrics.textWidth(more);
        break;
      }
      ++row;
      at = x;
    }
    const double rowTop = top + row * metrics.textHeight;
    SceneRect swatch = items[i].swatch;
    swatch.x = at;
    // Centres the swatch on the height of the letters, then lowers it by one unit. With an ascent
    // of 12 and a unit of 1 it starts 2 px below the top of the row.
    swatch.y = rowTop + (metrics.textAscent - kSwatch * u) / 2 + u;
    swatch.width = swatch.height = kSwatch * u;
    legend.pieces.push_back(swatch);
    // The name is moved out of the entry here, so its width has to be measured before this line.
    legend.pieces.push_back(SceneLabel{at + (kSwatch + 4) * u, rowTop + metrics.textAscent, std::move(items[i].name)});
    at += itemWidth;
    legend.width = std::max(legend.width, at - x);
  }
  // Repeated after the loop to take in the "+n more" label, since the break skips the update
  // above.
  legend.width = std::max(legend.width, at - x);
  legend.rows = row + 1;
  return legend;
}

// Whole seconds as the time axis writes them ("84 s").
std::string SecondsText(double ms) { return std::to_string(std::llround(ms / 1000)) + " s"; }

// Seconds between two time lines: the first of 1, 2, 5, 10, 15, 30 s, 1, 2,
// 5, 10, 15, 30 min, 1 h, 2 h, 4 h ... that leaves `least` px between them.
double TickMs(double pxPerMs, double least) {
  // At 0.01 px a millisecond and a least distance of 80 px, the steps of 1, 2 and 5 s give 10, 20
  // and 50 px, so 10 s with its 100 px is chosen.
  static constexpr std::array<double, 12> kTicks = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800};
  for (double seconds : kTicks) {
    if (seconds * 1000 * pxPerMs >= least) return seconds * 1000;
  }
  // Beyond half an hour the step doubles from one hour. The scale must be above zero for a step
  // ever to reach the least distance.
  double seconds = 3600;
  while (seconds * 1000 * pxPerMs < least) seconds *= 2;
  return seconds * 1000;
}

// The remainder of a negative number is negative or zero in C++, so 12 is added before the second
// one: pitch -1 gives 11, not -1.
int Semitone(int pitch) { return ((pitch % 12) + 12) % 12; }
bool BlackKey(int pitch) {
  const int s = Semitone(pitch);
  return s == 1 || s == 3 || s == 6 || s == 8 || s == 10;
}

// The pitch rows: the black keys shaded, a line under every c.
void Rows(const RollPlot& plot, std::vector<ScenePiece>& pieces) {
  // The top and the bottom row both count, hence the + 1: a top pitch of 73 with 16 rows ends at
  // 58.
  const int lowest = plot.topPitch - plot.rows + 1;
  if (plot.rowPx >= kLeastShadedRowPx) {
    for (int pitch = lowest; pitch <= plot.topPitch; ++pitch) {
      if (BlackKey(pitch)) pieces.push_back(SceneRect{plot.left, plot.y(pitch), plot.width, plot.rowPx, Ink::BlackKey});
    }
  }
  for (int pitch = lowest; pitch <= plot.topPitch; ++pitch) {
    // plot.y gives the top edge of a row, so one row height further down is the border between a c
    // and the b below it.
    const double y = plot.y(pitch) + plot.rowPx;
    if (Semitone(pitch) == 0) pieces.push_back(SceneLine{plot.left, y, plot.left + plot.width, y, Ink::OctaveLine});
  }
}

// The name of every c ("c4") left of the plot, or of every n-th when
// octaves lie closer than a label is high; none that would rise above it.
void PitchLabels(const RollPlot& plot, const RollMetrics& metrics, std::vector<ScenePiece>& pieces) {
  const int lowest = plot.topPitch - plot.rows + 1;
  // Compares the height of a label with that of an octave, 12 rows, and rounds up. An ascent of 12
  // with a unit of 1 needs 14 px: rows of 8 px give a stride of 1, rows of 1 px a stride of 2. The
  // result is at least 1, so it can serve as a divisor below.
  const int stride = static_cast<int>(std::ceil((metrics.textAscent + 2 * metrics.unit) / (12 * plot.rowPx)));
  for (int pitch = lowest; pitch <= plot.topPitch; ++pitch) {
    if (Semitone(pitch) != 0) continue;
    // Numbers octaves so that pitch 60 is c4 and pitch 0 is c-1.
    const int octave = (pitch - Semitone(pitch)) / 12 - 1;
    const double baseline = plot.y(pitch) + plot.rowPx;
    // Testing the octave number, and not counting from the lowest row, keeps the choice
    // independent of the range shown: a stride of 2 names c0, c2, c4.
    if (octave % stride != 0 || baseline - metrics.textAscent < plot.top) continue;
    pieces.push_back(SceneLabel{plot.left - 6 * metrics.unit, baseline, "c" + std::to_string(octave), Anchor::End});
  }
}

// The second lines in the plot from `fromMs` to `toMs`, and their labels
// under it, each label whole within 0 and `width`.
void TimeAxis(const RollPlot& plot, double fromMs, double toMs, double width, const RollMetrics& metrics,
              std::vector<ScenePiece>& lines, std::vector<ScenePiece>& labels) {
  const double tickMs = TickMs(plot.pxPerMs, kLeastTickPx * metrics.unit);
  const double baseline = plot.top + plot.height + metrics.textAscent + 6 * metrics.unit;
  // Counts whole steps and multiplies, so rounding errors do not add up along the axis. Lines fall
  // on multiples of the step from time 0, not from the roll's start: from 2500 ms with a step of
  // 1000 the first is at 3000.
  for (double tick = std::ceil(fromMs / tickMs); tick * tickMs <= toMs; ++tick) {
    const double ms = tick * tickMs;
    const double x = plot.x(ms);
    lines.push_back(SceneLine{x, plot.top, x, plot.top + plot.height, Ink::SecondLine});
    std::string text = SecondsText(ms);
    const double half = metrics.textWidth(text) / 2;
    // Moves a label inwards at the edges: one 24 px wide at x = 295 in a width of 300 is centred
    // at 288. The inner std::max keeps the upper bound from falling below the lower one, for which
    // std::clamp is undefined, when the label is wider than the space.
    labels.push_back(SceneLabel{std::clamp(x, half, std::max(half, width - half)), baseline, std::move(text),
                                Anchor::Middle});
  }
}

// The bars of the notes and runs that lie between `fromMs` and `toMs`.
void Bars(const Roll& roll, const RollPlot& plot, double fromMs, double toMs, std::vector<ScenePiece>& pieces) {
  const double least = 1;  // px: a note of no length still shows
  // From 4 px up a row gives one pixel to a gap between neighbouring pitches; thinner rows need
  // all their height to stay visible.
  const double noteHeight = plot.rowPx >= 4 ? plot.rowPx - 1 : plot.rowPx;
  for (const RollNote& note : roll.notes) {
    // Notes that merely touch the range are kept, so a note of no length on its border still
    // shows.
    if (note.end < fromMs || note.start > toMs) continue;
    pieces.push_back(SceneRect{plot.x(note.start), plot.y(note.pitch),
                               std::max(least, (note.end - note.start) * plot.pxPerMs), noteHeight, Ink::Track,
                               static_cast<uint32_t>(note.track % kTrackColours), !note.heard, true});
  }
  // Runs follow the notes in the list and so lie over them. Each is half a row high and starts a
  // quarter of a row down, so the note behind stays visible above and below: in a row of 8 px it
  // covers pixels 2 to 6.
  for (const RollRun& run : roll.channel.runs) {
    if (run.end < fromMs || run.start > toMs) continue;
    pieces.push_back(SceneRect{plot.x(run.start), plot.y(run.pitch) + plot.rowPx / 4,
                               std::max(least, (run.end - run.start) * plot.pxPerMs), std::max(least, plot.rowPx / 2),
                               Ink::Channel, 0, false, true});
  }
}

double LegendHeight(int rows, const RollMetrics& metrics) { return rows * metrics.textHeight + 4 * metrics.unit; }

// The window's legend, from its top left corner.
PlacedLegend WindowLegend(const Roll& roll, double width, const RollMetrics& metrics) {
  const double pad = 4 * metrics.unit;
  // WindowPlot and WindowScene both take the legend from here, which is what keeps their plots the
  // same.
  return PlaceLegend(LegendItems(roll), pad, pad, width - 2 * pad, kWindowLegendRows, metrics);
}

// The plot of a window whose legend takes `legendRows` rows.
RollPlot WindowPlotUnder(const Roll& roll, const RollWindow& window, const RollMetrics& metrics, int legendRows) {
  const RollExtents& extents = roll.extents;
  RollPlot plot;
  // Reserves the width of "c-1" plus 12 units. The labels end 6 units before the plot, which
  // leaves 6 units at the window's edge.
  plot.left = metrics.textWidth("c-1") + 12 * metrics.unit;
  plot.top = 4 * metrics.unit + LegendHeight(legendRows, metrics);
  // Width and height stay at 1 px or more, so a window smaller than its legend and labels does not
  // give a negative plot.
  plot.width = std::max(1.0, window.width - plot.left);
  plot.height = std::max(1.0, window.height - plot.top - metrics.textHeight - 8 * metrics.unit);
  plot.startMs = extents.start;
  plot.pxPerMs = window.pixelsPerSecond * metrics.unit / 1000;
  plot.scrolled = window.scrolled;
  plot.topPitch = extents.highest + kWindowPitchMargin;
  // Pitches 60 to 71 with one spare semitone on each side give 14 rows, the top one being 72.
  plot.rows = extents.highest - extents.lowest + 1 + 2 * kWindowPitchMargin;
  // With this minimum the rows can be taller together than the plot; the strip under the plot then
  // covers what sticks out.
  plot.rowPx = std::max(1.0, plot.height / plot.rows);
  return plot;
}

}  // namespace

double RollZoom::In(double pixelsPerSecond, double spanMs) {
  // The second limit bounds the width of the whole roll, so a long roll stops zooming in earlier
  // than a short one. Without a time span there is no width to bound.
  const double widest = spanMs > 0 ? kWidest * 1000 / spanMs : kMost;
  // The outer std::max keeps zooming in from ever shrinking the view when the current scale is
  // already beyond a limit.
  return std::max(pixelsPerSecond, std::min({kMost, widest, pixelsPerSecond * kStep}));
}

double RollZoom::Out(double pixelsPerSecond) { return std::max(kLeast, pixelsPerSecond / kStep); }

Rgb ColourOf(Ink ink, uint32_t track) {
  switch (ink) {
    case Ink::Paper: return {0xff, 0xff, 0xff};
    case Ink::BlackKey: return {0xf2, 0xf2, 0xf2};
    case Ink::OctaveLine: return {0xb8, 0xb8, 0xb8};
    case Ink::SecondLine: return {0xe4, 0xe4, 0xe4};
    case Ink::Text: return {0x33, 0x33, 0x33};
    // Reduced here as well, so a caller may pass a track number beyond the palette.
    case Ink::Track: return kTrackPalette[track % kTrackColours];
    case Ink::Unheard: return {0xd6, 0x27, 0x28};
    case Ink::Channel: return {0x1f, 0x2a, 0x6b};  // tests/windows/smoke_window.sh looks for it
    case Ink::Position: return {0xff, 0x00, 0x00};
  }
  // Reached when the value is none of the cases above. Without a default label, compilers can warn
  // when a new ink has no colour.
  return {};
}

RollPlot WindowPlot(const Roll& roll, const RollWindow& window, const RollMetrics& metrics) {
  // The legend is laid out just to learn its number of rows; its pieces are thrown away.
  return WindowPlotUnder(roll, window, metrics, WindowLegend(roll, window.width, metrics).rows);
}

double ScrollRange(const Roll& roll, const RollWindow& window, const RollMetrics& metrics) {
  const RollPlot plot = WindowPlot(roll, window, metrics);
  const double span = std::max(0.0, roll.extents.end - roll.extents.start);
  // Leaves 8 units free after the last note. A span of 10,000 ms at 0.1 px with a unit of 1 in a
  // plot of 600 px gives 1000 + 8 - 600 = 408; a roll that fits gives 0.
  return std::max(0.0, span * plot.pxPerMs + 8 * metrics.unit - plot.width);
}

double ScrollToShow(const Roll& roll, const RollWindow& window, const RollMetrics& metrics, double ms) {
  const RollPlot plot = WindowPlot(roll, window, metrics);
  const double at = (ms - plot.startMs) * plot.pxPerMs;  // from the roll's left edge
  // Keeps the wanted time a third of the plot away from either edge and leaves the scroll alone
  // while it is. In a plot of 600 px scrolled to 0, a time at 500 px needs 700, so the scroll
  // becomes 100.
  const double margin = plot.width / 3;
  double scrolled = window.scrolled;
  if (at - margin < scrolled) scrolled = at - margin;
  else if (at + margin > scrolled + plot.width) scrolled = at + margin - plot.width;
  // Applied even when nothing moved, so an old scroll position that lies out of range after a
  // resize or zoom is corrected too.
  return std::clamp(scrolled, 0.0, ScrollRange(roll, window, metrics));
}

RollScene WindowScene(const Roll& roll, const RollWindow& window, const RollMetrics& metrics) {
  RollScene scene;
  scene.width = window.width;
  scene.height = window.height;
  // Whole pixels, and at least one, so that thin lines neither blur nor vanish at a small unit.
  scene.lineWidth = std::max(1.0, std::round(metrics.unit));
  auto& pieces = scene.pieces;
  pieces.push_back(SceneRect{0, 0, window.width, window.height, Ink::Paper});
  // Without pitches there is no range to build rows from, so the scene ends with a hint before a
  // plot is computed.
  if (!roll.extents.pitched) {
    pieces.push_back(SceneLabel{window.width / 2, (window.height + metrics.textAscent) / 2,
                                "Choose tracks to see their notes", Anchor::Middle});
    return scene;
  }
  PlacedLegend legend = WindowLegend(roll, window.width, metrics);
  const RollPlot plot = WindowPlotUnder(roll, window, metrics, legend.rows);
  // The times at the plot's two edges; whatever lies wholly outside them gets no piece.
  const double fromMs = plot.msAt(plot.left), toMs = plot.msAt(plot.left + plot.width);

  Rows(plot, pieces);
  std::vector<ScenePiece> timeLabels;
  // Lines and labels of the seconds in view (none before the roll's start).
  TimeAxis(plot, std::max(fromMs, plot.startMs), toMs, window.width, metrics, pieces, timeLabels);
  Bars(roll, plot, fromMs, toMs, pieces);
  // A negative position means that no position line is drawn, whatever part of the roll is in
  // view.
  if (window.positionMs >= 0 && window.positionMs >= fromMs && window.positionMs <= toMs) {
    const double x = plot.x(window.positionMs);
    pieces.push_back(SceneLine{x, plot.top, x, plot.top + plot.height, Ink::Position});
  }
  // The strips around the plot stay in place over what scrolled under them.
  pieces.push_back(SceneRect{0, plot.top, plot.left, plot.height, Ink::Paper});
  // Each text comes after the paper strip it stands on, or the strip would hide it. Bars are not
  // cut at the plot's edge, so the strips are what keeps them out of the margins.
  PitchLabels(plot, metrics, pieces);
  pieces.push_back(SceneRect{0, 0, window.width, plot.top, Ink::Paper});
  std::move(legend.pieces.begin(), legend.pieces.end(), std::back_inserter(pieces));
  pieces.push_back(SceneRect{0, plot.top + plot.height, window.width, window.height - plot.top - plot.height, Ink::Paper});
  // Held back in a list of their own since TimeAxis, because the strip under the plot has to be
  // drawn before them.
  std::move(timeLabels.begin(), timeLabels.end(), std::back_inserter(pieces));
  return scene;
}

RollScene PictureScene(const Roll& roll, std::string_view title, const RollMetrics& metrics) {
  const RollExtents& extents = roll.extents;
  const double titleBaseline = kPad + metrics.textAscent;
  const double legendTop = kPad + metrics.textHeight + 4;
  // An endless width puts all entries in one row, so no track is left out of a picture; the scene
  // grows to fit them instead.
  PlacedLegend legend = PlaceLegend(LegendItems(roll), kPictureLeft, legendTop,
                                    std::numeric_limits<double>::infinity(), 1, metrics);

  RollPlot plot;
  const double spanMs = extents.end - extents.start;
  plot.left = kPictureLeft;
  plot.top = legendTop + LegendHeight(legend.rows, metrics);
  plot.startMs = extents.start;
  plot.pxPerMs = kPicturePxPerMs;
  // Shrinks the scale for long rolls and never enlarges it: 1,200,000 ms asks for 0.05 px a
  // millisecond, while 300,000 ms asks for 0.2 and gets 0.1. The lower bound is the window's
  // smallest zoom, and where it applies the picture becomes wider than its limit.
  if (spanMs > 0) plot.pxPerMs = std::clamp(kPictureMostWidth / spanMs, RollZoom::kLeast / 1000, kPicturePxPerMs);
  plot.width = spanMs * plot.pxPerMs;
  // A roll without pitches shows the octave of c4.
  const int lowest = extents.pitched ? extents.lowest : 60;
  const int highest = extents.pitched ? extents.highest : 71;
  plot.topPitch = highest + kPicturePitchMargin;
  plot.rows = highest - lowest + 1 + 2 * kPicturePitchMargin;
  // Rows shrink once there are too many for the height limit: 250 rows get 6.4 px each.
  plot.rowPx = std::min(kPictureRowPx, kPictureMostHeight / plot.rows);
  plot.height = plot.rows * plot.rowPx;

  RollScene scene;
  // A short roll can be narrower than its legend, so the wider of the two decides.
  scene.width = kPictureLeft + std::max(plot.width, legend.width) + kPictureRight;
  scene.height = plot.top + plot.height + metrics.textHeight + 24;
  auto& pieces = scene.pieces;
  pieces.push_back(SceneRect{0, 0, scene.width, scene.height, Ink::Paper});
  Rows(plot, pieces);
  std::vector<ScenePiece> timeLabels;
  TimeAxis(plot, extents.start, extents.end, std::numeric_limits<double>::infinity(), metrics, pieces, timeLabels);
  pieces.push_back(SceneLabel{kPictureLeft, titleBaseline, std::string(title), Anchor::Start, true});
  std::move(legend.pieces.begin(), legend.pieces.end(), std::back_inserter(pieces));
  PitchLabels(plot, metrics, pieces);
  std::move(timeLabels.begin(), timeLabels.end(), std::back_inserter(pieces));
  // The plot holds the roll's whole time range and nothing is scrolled, so no strips are needed to
  // cover the margins.
  Bars(roll, plot, extents.start, extents.end, pieces);
  return scene;
}

}  // namespace tonkari
