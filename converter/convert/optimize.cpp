// OptimizeData: merges runs of equal step rows into (note, duration) pairs
// of at most 255 steps and shows the channel size.
#include "app/form1.h"
#include "core/numbers.h"

namespace tonkari {
namespace {

constexpr int kLongestPair = 255;

// Appends a run of `length` steps of `note` as pairs of at most 255 steps.
void WriteRun(Table& List3, std::string_view note, int length) {
  static const DecimalText kFullPair = PlainDecimalText(kLongestPair);
  for (int full = length / kLongestPair; full > 0; --full) List3.appendRow({note, kFullPair});
  if (const int rest = length % kLongestPair; rest > 0) List3.appendRow({note, PlainDecimalText(rest)});
}

}  // namespace

void Form1::OptimizeData() {
  List3.clear();
  const int rows = listnotes.count();
  if (rows == 0) return;
  std::string_view current = listnotes.cell(1, 1);
  int length = 1;
  List3.reserve(rows, 2);  // at most one pair per step row
  beginProgress("Optimization of the data...", 2, rows, 2);
  for (int i = 2; i <= rows; ++i) {
    const std::string_view note = listnotes.cell(i, 1);
    if (note == current) {
      ++length;
    } else {
      WriteRun(List3, current, length);
      length = 1;
      current = note;
    }
    stepProgress(i);
  }
  WriteRun(List3, current, length);
  txtsize.caption = PlainDecimal(2.0 * List3.count() + 1) + " octets";
  endProgress();
}

}  // namespace tonkari
