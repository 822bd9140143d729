// The piano roll as a picture that any toolkit can paint: rectangles, lines
// and labels in pixels, in painting order, each with an ink of one palette.
// The windows' rolls and the SVG picture are built here, and their painters
// only turn the pieces into their toolkit's calls.
//
// The picture: a legend on top (a swatch and a name for every track, the
// outline of unheard notes, the channel), the plot below it with a line
// under every c and the black keys' rows shaded, the pitch labels ("c4") in
// a strip on its left and the seconds in a strip under it. The notes are
// bars in their track's colour, outlined when no step plays them; the
// channel's runs are dark, thinner bars over them. A window shows a part of
// the time axis (scrolled along it, at a zoom within the limits below); the
// strips stay where they are while the plot scrolls under them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/roll.h"

namespace tonkari {

// The least height of a window's roll, scroll bar included, in pixels of a
// 96-DPI screen: the legend, the time axis and a few octaves between them.
// Where the screen is small, the roll gives way down to it first.
inline constexpr double kRollLeastHeight = 100;

// The zoom of the windows' rolls, in pixels of a 96-DPI screen per second.
struct RollZoom {
  static constexpr double kLeast = 2;
  static constexpr double kMost = 2000;
  static constexpr double kOpening = 40;
  static constexpr double kStep = 1.5;  // one press of + or -, one notch of Ctrl + wheel
  // The widest a roll gets, so that a scroll bar keeps its precision (at
  // up to 400 %): a long song cannot be zoomed in as far as a short one.
  static constexpr double kWidest = 4'000'000;
  // One step in or out, for a roll of `spanMs`.
  static double In(double pixelsPerSecond, double spanMs);
  static double Out(double pixelsPerSecond);
};

// What a piece is painted with.
enum class Ink : uint8_t {
  Paper,
  BlackKey,    // the rows of the black keys
  OctaveLine,  // under every c
  SecondLine,
  Text,
  Track,    // a note: the colour of its track
  Unheard,  // the outline of a note no step plays
  Channel,
  Position,  // where playback stands, or starts
};

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The one palette of every roll. The tracks cycle through kTrackColours
// light colours.
inline constexpr size_t kTrackColours = 10;
Rgb ColourOf(Ink ink, uint32_t track = 0);

// A filled rectangle. A bar is a note or a run (one per note and run shown);
// anything else is an area (paper, rows, swatches).
struct SceneRect {
  double x = 0, y = 0, width = 0, height = 0;
  Ink ink = Ink::Paper;
  uint32_t track = 0;     // with Ink::Track
  bool outlined = false;  // framed in Ink::Unheard, inside the rectangle
  bool bar = false;
};

// A horizontal or vertical line, RollScene::lineWidth px thick, from the
// top left of its first pixel.
struct SceneLine {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Ink ink = Ink::OctaveLine;
};

enum class Anchor : uint8_t { Start, Middle, End };

// A line of text in Ink::Text; y is its baseline.
struct SceneLabel {
  double x = 0, y = 0;
  std::string text;
  Anchor anchor = Anchor::Start;
  bool heading = false;  // the picture's title
};

using ScenePiece = std::variant<SceneRect, SceneLine, SceneLabel>;

struct RollScene {
  double width = 0, height = 0;
  double lineWidth = 1;  // px of every line and outline
  std::vector<ScenePiece> pieces;  // in painting order
};

// The sizes of text in the painter's font, and of a pixel.
struct RollMetrics {
  double unit = 1;         // px per pixel of a 96-DPI screen (2 at 200 %)
  double textHeight = 13;  // px from one line of text to the next
  double textAscent = 10;  // px above the baseline
  std::function<double(std::string_view)> textWidth;  // px of a label
};

// A window's view of the roll.
struct RollWindow {
  double width = 0, height = 0;  // px of the whole view
  double pixelsPerSecond = RollZoom::kOpening;  // of a 96-DPI screen
  double scrolled = 0;      // px of the time axis left of the plot's left edge
  double positionMs = -1;   // the position line (ms of the roll's clock); below 0: none
};

// Where the roll lies in a picture.
struct RollPlot {
  double left = 0, top = 0, width = 0, height = 0;  // the plot's visible rectangle
  double startMs = 0;   // the time at the plot's left edge when not scrolled
  double pxPerMs = 0;
  double scrolled = 0;
  int topPitch = 0;  // the pitch of the top row
  int rows = 0;
  double rowPx = 0;

  double x(double ms) const { return left + (ms - startMs) * pxPerMs - scrolled; }
  double y(int pitch) const { return top + (topPitch - pitch) * rowPx; }  // the upper edge of its row
  double msAt(double x) const { return startMs + (x - left + scrolled) / pxPerMs; }
};

// The plot of a window (the part of it left to the strips), and how far it
// can scroll: the roll's width at this zoom less the plot's.
RollPlot WindowPlot(const Roll& roll, const RollWindow& window, const RollMetrics& metrics);
double ScrollRange(const Roll& roll, const RollWindow& window, const RollMetrics& metrics);
// The scroll that shows `ms` with a third of the plot on each side of it,
// or `window.scrolled` when it shows already.
double ScrollToShow(const Roll& roll, const RollWindow& window, const RollMetrics& metrics, double ms);

// What a window shows: its visible part of the roll, or a hint to choose
// tracks when the roll has no pitch.
RollScene WindowScene(const Roll& roll, const RollWindow& window, const RollMetrics& metrics);

// The whole roll as one picture headed by `title`, at 100 px a second and
// 8 px a semitone, squeezed to at most 60,000 × 1,600 px of plot (and never
// below the least zoom); at least as wide as its legend.
RollScene PictureScene(const Roll& roll, std::string_view title, const RollMetrics& metrics);

}  // namespace tonkari
