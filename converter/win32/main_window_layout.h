// Where the main window's controls go: rectangles in pixels of a 96-DPI
// screen for a client area of a given size, as the window scales them.
#pragma once

#include <map>
#include <vector>

namespace tonkari::win32 {

struct Box {
  double x = 0, y = 0, width = 0, height = 0;
};

// Widths of the texts the layout fits, in pixels of the 96-DPI font.
struct LayoutTexts {
  double tempo1Label = 0, tempo2Label = 0, dureeLabel = 0, octLabel = 0, fromLabel = 0, toLabel = 0;
  double loseLabel = 0, heardLabel = 0, repeats = 0;
  double loseFigure = 0, heardFigure = 0;  // the bold figures beside those labels, at their widest
  double arpeggioLabel = 0, separateBox = 0;
  std::vector<double> modeOptions;  // the caption of each PolyNotes mode option
  double dataTypeLabel = 0, sizeLabel = 0, playerButton = 0;
  std::vector<double> formatOptions;  // the caption of each data type option
  double settingsHint = 0;
  double trackRow = 16;  // the height of a track list's entry
  // The lines shown only while they have something to say, which take room
  // only then: the file's warnings under the track lists (taken from the
  // lists), what Fit chose and what keeps the channel from a player file
  // under the data row (taken from the roll).
  bool fileWarnings = false, fitLine = false, limitLines = false;
};

// The client size the window opens with, and the least it can be made (or
// the screen's work area, when that is smaller). The track lists ask for
// room for Form1::kTrackListRows entries and the roll for its least height
// (kRollLeastHeight); the roll has what the window holds beyond that and
// gives it back first, then the track lists shrink.
inline constexpr double kOpeningWidth = 900, kOpeningHeight = 800;
inline constexpr double kLeastWidth = 720;
double LeastHeight();

// Every control's box (by control id) in a client area of `width` x `height`.
std::map<int, Box> LayOutMainWindow(double width, double height, const LayoutTexts& texts);

}  // namespace tonkari::win32
