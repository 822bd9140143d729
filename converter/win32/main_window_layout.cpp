#include "main_window_layout.h"

#include <algorithm>

#include "app/form1.h"
#include "main_controls.h"
#include "output/roll_scene.h"

namespace tonkari::win32 {
namespace {

constexpr double kMargin = 10;   // around the client area
constexpr double kGap = 6;       // between rows and columns
constexpr double kCaption = 20;  // a frame's caption line, down to its first control
constexpr double kPadding = 10;  // inside a frame, at its sides and bottom
constexpr double kEdit = 23, kButton = 25, kOption = 20, kLabel = 16;
constexpr double kField = 84;    // a number field: a tempo or a division, not a sentence
constexpr double kRadio = 24;    // an option button's circle and the room before its caption
constexpr double kListEdges = 4;  // a list box's sunken edge, above and below
constexpr double kPreviewButton = 80;
constexpr double kFrame2Height = kCaption + kOption + 8;
// Two rows of three fields, the check box, then the figures.
constexpr double kFrame1Height = kCaption + 2 * kEdit + 2 * kGap + kOption + 8 + kFrame2Height + kPadding;
// The data type, its size, Convert and the player button in one row.
constexpr double kDataRowHeight = 34;
constexpr double kFitButton = 80;
// Under the data row while shown: the line of what Fit chose, then what
// keeps the channel from a player file and the advice, each on its line.
constexpr double kFitLine = kLabel + 2, kLimitHeight = 3 * kLabel;
constexpr double kPreviewButtons = kButton + 4;  // above the roll
// Below the tracks: the adjustments, the data row and the preview's
// buttons, with the margins and the gaps between them.
constexpr double kFixedHeight =
    2 * kMargin + kGap + kFrame1Height + kGap + kDataRowHeight + kGap + kPreviewButtons;
// The PolyNotes modes in two columns; the arpeggio field below the second
// column's last mode.
constexpr int kModeRows = (kModeOptions + 1) / 2;
constexpr int kArpeggioRow = kModeOptions - kModeRows;
constexpr int kModeLines = std::max(kModeRows, kArpeggioRow + 1);
// The tracks' row is never lower than the PolyNotes frame.
constexpr double kLeastTracks = kCaption + 4 + (kModeLines - 1) * kOption + kEdit + kPadding;

class Layout {
 public:
  explicit Layout(std::map<int, Box>& boxes) : boxes_(boxes) {}
  void put(int id, double x, double y, double width, double height) {
    boxes_[id] = Box{x, y, std::max(0.0, width), std::max(0.0, height)};
  }

 private:
  std::map<int, Box>& boxes_;
};

// The height of the lines under the data row that are shown.
double NotesHeight(const LayoutTexts& texts) {
  return (texts.fitLine ? kFitLine : 0) + (texts.limitLines ? kLimitHeight + kGap : 0);
}

// The height of the file's warnings line under the track lists, with its gap.
double WarningsLine(const LayoutTexts& texts) { return texts.fileWarnings ? 4 + kLabel : 0; }

// The height of the tracks' row for the entries the lists should show, with
// the warnings' line under them when it is shown.
double WantedTracks(const LayoutTexts& texts) {
  const double lists = Form1::kTrackListRows * texts.trackRow + kListEdges;
  return std::max(kLeastTracks, kCaption + kLabel + 2 + lists + WarningsLine(texts) + kPadding);
}

// The tracks' row when it and the roll share `rest`: the lists' wanted rows
// while the roll keeps its least height, fewer below that.
double TracksHeight(double rest, const LayoutTexts& texts) {
  return std::max(kLeastTracks, std::min(WantedTracks(texts), rest - kRollLeastHeight));
}

double Widest(const std::vector<double>& widths, size_t from, size_t to) {
  double widest = 0;
  for (size_t i = from; i < std::min(to, widths.size()); ++i) widest = std::max(widest, widths[i]);
  return widest;
}

// The PolyNotes frame's columns: its modes' captions, and the arpeggio field.
double ModeColumn(const LayoutTexts& texts, int column) {
  const size_t rows = kModeRows;
  if (column == 0) return kRadio + Widest(texts.modeOptions, 0, rows);
  return std::max(kRadio + Widest(texts.modeOptions, rows, kModeOptions), texts.arpeggioLabel + 6 + kField);
}

double PolyNotesWidth(const LayoutTexts& texts) { return 12 + ModeColumn(texts, 0) + 12 + ModeColumn(texts, 1) + kPadding; }

// The two track lists with ">" and "Delete" between them, and the line of
// the file's warnings under them while it is shown.
void TracksFrame(Layout& at, const Box& frame, const LayoutTexts& texts) {
  at.put(kFrame4, frame.x, frame.y, frame.width, frame.height);
  const double buttons = 80, inner = frame.width - 2 * kPadding;
  const double list = (inner - buttons - 2 * 8) / 2;
  const double left = frame.x + kPadding, right = left + list + 8 + buttons + 8;
  const double labelTop = frame.y + kCaption, listTop = labelTop + kLabel + 2;
  const double listBottom = frame.y + frame.height - kPadding - WarningsLine(texts);
  const double listHeight = listBottom - listTop;
  const double warningsTop = listBottom + 4;
  at.put(kLblwarnings, left, warningsTop, inner, texts.fileWarnings ? kLabel : 0);
  at.put(kTracksLabel, left, labelTop, list, kLabel);
  at.put(kLsttracks, left, listTop, list, listHeight);
  at.put(kConvertTracksLabel, right, labelTop, list, kLabel);
  at.put(kLsttracks2, right, listTop, list, listHeight);
  const double middle = listTop + listHeight / 2;
  at.put(kCmdAdd, left + list + 8, middle - kButton - kGap / 2, buttons, kButton);
  at.put(kCmddel, left + list + 8, middle + kGap / 2, buttons, kButton);
}

void PolyNotesFrame(Layout& at, const Box& frame, const LayoutTexts& texts) {
  at.put(kFrame3, frame.x, frame.y, frame.width, frame.height);
  // One line each, further apart when the frame has room for it.
  const double room = frame.height - kCaption - 4 - kEdit - kPadding;
  const double line = std::max(kOption, std::min(26.0, room / (kModeLines - 1)));
  const double top = frame.y + kCaption + 4;
  const double columns[2] = {frame.x + 12, frame.x + 12 + ModeColumn(texts, 0) + 12};
  for (int i = 0; i < kModeOptions; ++i) {
    const int column = i / kModeRows;
    at.put(kOpt1 + i, columns[column], top + (i % kModeRows) * line, ModeColumn(texts, column), kOption);
  }
  const double y = top + kArpeggioRow * line;
  const double fieldLeft = columns[1] + texts.arpeggioLabel + 6;
  at.put(kArpeggioLabel, columns[1], y + 4, texts.arpeggioLabel, kLabel);
  at.put(kTxtarpeggio, fieldLeft, y, std::min(kField, frame.x + frame.width - kPadding - fieldLeft), kEdit);
}

// A label right-aligned against its field, at the right end of a column.
void FieldAtEnd(Layout& at, int label, int field, double labelWidth, double left, double right, double y) {
  const double fieldLeft = right - kField;
  const double labelLeft = std::max(left, fieldLeft - 6 - labelWidth);
  at.put(label, labelLeft, y + 4, fieldLeft - 6 - labelLeft, kLabel);
  at.put(field, fieldLeft, y, kField, kEdit);
}

void AdjustmentsFrame(Layout& at, const Box& frame, const LayoutTexts& texts) {
  at.put(kFrame1, frame.x, frame.y, frame.width, frame.height);
  const double left = frame.x + kPadding, inner = frame.width - 2 * kPadding, third = inner / 3;
  const double row1 = frame.y + kCaption, row2 = row1 + kEdit + kGap;
  const auto column = [&](int i) { return left + i * third; };
  FieldAtEnd(at, kTempo1Label, kTxttempo1, texts.tempo1Label, column(0), column(1) - 8, row1);
  FieldAtEnd(at, kTempo2Label, kTxttempo2, texts.tempo2Label, column(0), column(1) - 8, row2);
  FieldAtEnd(at, kDureeLabel, kTxtduree, texts.dureeLabel, column(1), column(2) - 8, row1);
  FieldAtEnd(at, kOctLabel, kTxtoct, texts.octLabel, column(1), column(2) - 8, row2);
  FieldAtEnd(at, kFromLabel, kTxtfrom, texts.fromLabel, column(2), left + inner, row1);
  FieldAtEnd(at, kToLabel, kTxtto, texts.toLabel, column(2), left + inner, row2);

  const double row3 = row2 + kEdit + kGap;
  const double box = kRadio + texts.separateBox;
  at.put(kChkseparate, left + inner - box, row3, box, kOption);

  const double top = row3 + kOption + 8, width = inner;
  at.put(kFrame2, left, top, width, kFrame2Height);
  // The figures share the room the texts leave; the repeats come last.
  const double spare = std::max(0.0, width - 2 * kPadding - texts.loseLabel - texts.loseFigure - texts.heardLabel -
                                         texts.heardFigure - texts.repeats - 4 * 8);
  double x = left + kPadding;
  const double y = top + kCaption + 2;
  at.put(kLoseLabel, x, y, texts.loseLabel, kLabel);
  x += texts.loseLabel + 8;
  at.put(kTxtlose, x, y, texts.loseFigure + spare / 2, kLabel);
  x += texts.loseFigure + spare / 2 + 8;
  at.put(kHeardLabel, x, y, texts.heardLabel, kLabel);
  x += texts.heardLabel + 8;
  at.put(kTxtheard, x, y, texts.heardFigure + spare / 2, kLabel);
  x += texts.heardFigure + spare / 2 + 8;
  at.put(kTxtrepeats, x, y, std::min(texts.repeats, left + width - kPadding - x), kLabel);
}

// The data type and its size, then Convert, Fit and the player button;
// while a step runs its progress stands in the place of the buttons (the
// view hides them then).
void DataRow(Layout& at, const Box& row, const LayoutTexts& texts) {
  double x = row.x;
  double frame = 2 * kPadding + texts.dataTypeLabel + 8;
  for (double caption : texts.formatOptions) frame += kRadio + caption + 12;
  at.put(kFrame5, x, row.y, frame, row.height);
  const double optionTop = row.y + (row.height - kOption) / 2 + 2;
  x += kPadding;
  at.put(kDataTypeLabel, x, optionTop + 2, texts.dataTypeLabel, kLabel);
  x += texts.dataTypeLabel + 8;
  for (int i = 0; i < kFormatOptions; ++i) {
    const double caption = i < static_cast<int>(texts.formatOptions.size()) ? texts.formatOptions[i] : 0;
    at.put(kOptAsm + i, x, optionTop, kRadio + caption, kOption);
    x += kRadio + caption + 12;
  }
  x = row.x + frame + kGap;
  const double fieldTop = row.y + (row.height - kEdit) / 2 + 2;
  at.put(kSizeLabel, x, fieldTop + 4, texts.sizeLabel, kLabel);
  x += texts.sizeLabel + 6;
  at.put(kTxtsize, x, fieldTop, 110, kEdit);
  x += 110 + kGap;

  const double right = row.x + row.width, buttonTop = row.y + (row.height - kButton) / 2 + 2;
  const double player = texts.playerButton + 24;
  at.put(kCmdplayer, right - player, buttonTop, player, kButton);
  const double fit = right - player - kGap - kFitButton;
  at.put(kCmdfit, fit, buttonTop, kFitButton, kButton);
  at.put(kCmdconvert, x, buttonTop, fit - kGap - x, kButton);
  const double half = (right - x - kGap) / 2;
  at.put(kLblprogress, x, buttonTop + (kButton - kLabel) / 2, half, kLabel);
  at.put(kProgressBar, x + half + kGap, buttonTop + 3, half, kButton - 6);
}

// Play, Play original and Stop at the left, the zoom buttons at the right,
// the roll below them.
void Preview(Layout& at, const Box& area, const LayoutTexts& texts) {
  double x = area.x;
  at.put(kCmdplay, x, area.y, kPreviewButton, kButton);
  x += kPreviewButton + kGap;
  at.put(kCmdplayoriginal, x, area.y, kPreviewButton + 20, kButton);
  x += kPreviewButton + 20 + kGap;
  at.put(kCmdstop, x, area.y, kPreviewButton, kButton);
  x += kPreviewButton + kGap;
  const double right = area.x + area.width;
  at.put(kLblsettings, x, area.y + (kButton - kLabel) / 2, std::min(texts.settingsHint, right - 2 * kPreviewButton - 2 * kGap - x),
         kLabel);
  at.put(kCmdzoomin, right - kPreviewButton, area.y, kPreviewButton, kButton);
  at.put(kCmdzoomout, right - 2 * kPreviewButton - kGap, area.y, kPreviewButton, kButton);
  at.put(kRoll, area.x, area.y + kPreviewButtons, area.width, area.height - kPreviewButtons);
}

}  // namespace

double LeastHeight() { return kFixedHeight + kLeastTracks + kRollLeastHeight; }

std::map<int, Box> LayOutMainWindow(double width, double height, const LayoutTexts& texts) {
  std::map<int, Box> boxes;
  Layout at(boxes);
  const double content = std::max(kLeastWidth, width) - 2 * kMargin;
  const double modes = PolyNotesWidth(texts), tracksWidth = content - kGap - modes;
  const double bottom = std::max(LeastHeight(), height) - kMargin;
  const double tracks = TracksHeight(bottom + kMargin - kFixedHeight - NotesHeight(texts), texts);

  double y = kMargin;
  TracksFrame(at, Box{kMargin, y, tracksWidth, tracks}, texts);
  PolyNotesFrame(at, Box{kMargin + tracksWidth + kGap, y, modes, tracks}, texts);
  y += tracks + kGap;
  AdjustmentsFrame(at, Box{kMargin, y, content, kFrame1Height}, texts);
  y += kFrame1Height + kGap;
  DataRow(at, Box{kMargin, y, content, kDataRowHeight}, texts);
  y += kDataRowHeight + kGap;
  at.put(kLblfit, kMargin, y, content, texts.fitLine ? kLabel : 0);
  y += texts.fitLine ? kFitLine : 0;
  at.put(kLbllimit, kMargin, y, content, texts.limitLines ? kLimitHeight : 0);
  y += texts.limitLines ? kLimitHeight + kGap : 0;
  Preview(at, Box{kMargin, y, content, bottom - y}, texts);
  return boxes;
}

}  // namespace tonkari::win32
