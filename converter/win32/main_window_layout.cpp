#include "main_window_layout.h"

#include <algorithm>

#include "main_controls.h"

namespace tonkari::win32 {
namespace {

constexpr double kMargin = 10;   // around the client area
constexpr double kGap = 6;       // between rows and columns
constexpr double kCaption = 20;  // a frame's caption line, down to its first control
constexpr double kPadding = 10;  // inside a frame, at its sides and bottom
constexpr double kEdit = 23, kButton = 25, kOption = 20, kLabel = 16;
constexpr double kField = 84;    // a number field: a tempo or a division, not a sentence
constexpr double kRadio = 24;    // an option button's circle and the room before its caption
constexpr double kPreviewButton = 80;
constexpr double kFrame2Height = kCaption + kOption + 8;
constexpr double kFrame1Height = kCaption + 3 * kEdit + 3 * kGap + kOption + 8 + kFrame2Height + kPadding;
constexpr double kDataTypeHeight = 40;
constexpr double kPreviewButtons = kButton + 4;  // above the roll
// Below the tracks: the adjustments, data type, buttons, progress and the
// preview's buttons, with the gaps between them.
constexpr double kFixedHeight = 2 * kMargin + kGap + kFrame1Height + kGap + kDataTypeHeight + kGap + kButton + kGap +
                                kLabel + 2 + 18 + kGap + kPreviewButtons;
// The PolyNotes frame: its caption, an option button for each mode and the arpeggio field.
constexpr double kLeastTracks = kCaption + 4 + kModeOptions * kOption + 4 + kEdit + kPadding;
constexpr double kOpeningTracks = std::max(170.0, kLeastTracks);  // the tracks frame, until the roll has given way

class Layout {
 public:
  explicit Layout(std::map<int, Box>& boxes) : boxes_(boxes) {}
  void put(int id, double x, double y, double width, double height) {
    boxes_[id] = Box{x, y, std::max(0.0, width), std::max(0.0, height)};
  }

 private:
  std::map<int, Box>& boxes_;
};

// The two track lists with ">" and "Delete" between them.
void TracksFrame(Layout& at, const Box& frame) {
  at.put(kFrame4, frame.x, frame.y, frame.width, frame.height);
  const double buttons = 80, inner = frame.width - 2 * kPadding;
  const double list = (inner - buttons - 2 * 8) / 2;
  const double left = frame.x + kPadding, right = left + list + 8 + buttons + 8;
  const double labelTop = frame.y + kCaption, listTop = labelTop + kLabel + 2;
  const double listHeight = frame.y + frame.height - kPadding - listTop;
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
  // One line each, closer together when the frame is short of room; the
  // arpeggio field below them.
  const double room = frame.height - kCaption - 4 - 4 - kEdit - kPadding;
  const double line = std::max(kOption, std::min(26.0, room / kModeOptions));
  for (int i = 0; i < kModeOptions; ++i) {
    at.put(kOpt1 + i, frame.x + 12, frame.y + kCaption + 4 + i * line, frame.width - 24, kOption);
  }
  const double y = frame.y + kCaption + 4 + kModeOptions * line + 4;
  const double fieldLeft = frame.x + 12 + texts.arpeggioLabel + 6;
  at.put(kArpeggioLabel, frame.x + 12, y + 4, texts.arpeggioLabel, kLabel);
  at.put(kTxtarpeggio, fieldLeft, y, std::min(kField, frame.x + frame.width - kPadding - fieldLeft), kEdit);
}

// A label right-aligned against its field, at the right end of a half.
void FieldAtEnd(Layout& at, int label, int field, double labelWidth, double left, double right, double y) {
  const double fieldLeft = right - kField;
  const double labelLeft = std::max(left, fieldLeft - 6 - labelWidth);
  at.put(label, labelLeft, y + 4, fieldLeft - 6 - labelLeft, kLabel);
  at.put(field, fieldLeft, y, kField, kEdit);
}

void AdjustmentsFrame(Layout& at, const Box& frame, const LayoutTexts& texts) {
  at.put(kFrame1, frame.x, frame.y, frame.width, frame.height);
  const double left = frame.x + kPadding, inner = frame.width - 2 * kPadding, half = inner / 2;
  const double row1 = frame.y + kCaption, row2 = row1 + kEdit + kGap, row3 = row2 + kEdit + kGap;
  FieldAtEnd(at, kTempo1Label, kTxttempo1, texts.tempo1Label, left, left + half - 8, row1);
  FieldAtEnd(at, kTempo2Label, kTxttempo2, texts.tempo2Label, left, left + half - 8, row2);
  FieldAtEnd(at, kDureeLabel, kTxtduree, texts.dureeLabel, left + half, left + inner, row1);
  FieldAtEnd(at, kOctLabel, kTxtoct, texts.octLabel, left + half, left + inner, row2);
  FieldAtEnd(at, kFromLabel, kTxtfrom, texts.fromLabel, left, left + half - 8, row3);
  FieldAtEnd(at, kToLabel, kTxtto, texts.toLabel, left + half, left + inner, row3);
  const double row4 = row3 + kEdit + kGap;
  const double box = kRadio + texts.separateBox;
  at.put(kChkseparate, left + inner - box, row4, box, kOption);

  const double top = row4 + kOption + 8;
  at.put(kFrame2, left, top, inner, kFrame2Height);
  const double figures = inner - 2 * kPadding - texts.loseLabel - texts.heardLabel - texts.repeats - 4 * 8;
  double x = left + kPadding;
  const double y = top + kCaption + 2;
  at.put(kLoseLabel, x, y, texts.loseLabel, kLabel);
  x += texts.loseLabel + 8;
  at.put(kTxtlose, x, y, figures / 2, kLabel);
  x += figures / 2 + 8;
  at.put(kHeardLabel, x, y, texts.heardLabel, kLabel);
  x += texts.heardLabel + 8;
  at.put(kTxtheard, x, y, figures / 2, kLabel);
  x += figures / 2 + 8;
  at.put(kTxtrepeats, x, y, texts.repeats, kLabel);
}

void DataTypeRow(Layout& at, const Box& left, const Box& right, const LayoutTexts& texts) {
  at.put(kFrame5, left.x, left.y, left.width, left.height);
  const double y = left.y + (left.height - kOption) / 2 + 2;
  double x = left.x + kPadding;
  at.put(kDataTypeLabel, x, y + 2, texts.dataTypeLabel, kLabel);
  x += texts.dataTypeLabel + 8;
  for (int i = 0; i < kFormatOptions; ++i) {
    const double caption = i < static_cast<int>(texts.formatOptions.size()) ? texts.formatOptions[i] : 0;
    at.put(kOptAsm + i, x, y, kRadio + caption, kOption);
    x += kRadio + caption + 12;
  }

  const double fieldTop = right.y + (right.height - kEdit) / 2 + 2;
  at.put(kSizeLabel, right.x, fieldTop + 4, texts.sizeLabel, kLabel);
  const double fieldLeft = right.x + texts.sizeLabel + 6;
  at.put(kTxtsize, fieldLeft, fieldTop, right.x + right.width - fieldLeft, kEdit);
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

// The height of the tracks frame when the tracks and the roll share `rest`:
// the larger part to the roll as the window grows; below the opening height
// the roll gives way first, down to its least, then the tracks.
double TracksHeight(double rest) {
  const double openingRest = kOpeningHeight - kFixedHeight;
  const double wanted = std::max(kOpeningTracks, std::max(rest, openingRest) * 0.38);
  return std::max(kLeastTracks, std::min(wanted, rest - kLeastRoll));
}

}  // namespace

double LeastHeight() { return kFixedHeight + kLeastTracks + kLeastRoll; }

std::map<int, Box> LayOutMainWindow(double width, double height, const LayoutTexts& texts) {
  std::map<int, Box> boxes;
  Layout at(boxes);
  const double content = std::max(kLeastWidth, width) - 2 * kMargin;
  const double leftWidth = (content - kGap) * 2 / 3, rightWidth = content - kGap - leftWidth;
  const double leftX = kMargin, rightX = kMargin + leftWidth + kGap;
  const double rest = std::max(LeastHeight(), height) - kFixedHeight;
  const double tracks = TracksHeight(rest);

  double y = kMargin;
  TracksFrame(at, Box{leftX, y, leftWidth, tracks});
  PolyNotesFrame(at, Box{rightX, y, rightWidth, tracks}, texts);
  y += tracks + kGap;
  AdjustmentsFrame(at, Box{leftX, y, content, kFrame1Height}, texts);
  y += kFrame1Height + kGap;
  DataTypeRow(at, Box{leftX, y, leftWidth, kDataTypeHeight}, Box{rightX, y, rightWidth, kDataTypeHeight}, texts);
  y += kDataTypeHeight + kGap;
  at.put(kCmdconvert, leftX, y, leftWidth, kButton);
  at.put(kCmdplayer, rightX, y, rightWidth, kButton);
  y += kButton + kGap;
  at.put(kLblprogress, leftX, y, content, kLabel);
  y += kLabel + 2;
  at.put(kProgressBar, leftX, y, content, 18);
  y += 18 + kGap;
  Preview(at, Box{leftX, y, content, std::max(LeastHeight(), height) - kMargin - y}, texts);
  return boxes;
}

}  // namespace tonkari::win32
