// The order of numbers in the note table: the order their sort key texts
// would have ("" for a cell that is not a number, "&" and inverted digits
// for a negative value, 20.10 zero-padded digits for the others).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonkari {

// Sort key of one cell.
class NumberSortKey {
 public:
  // The key of an empty cell (or any text that is not a number).
  static NumberSortKey None() { return {}; }
  // The key of a cell holding the decimal text of `value`.
  static NumberSortKey Of(double value);
  // The key of a cell holding `text`.
  static NumberSortKey OfText(std::string_view text);

  // Whether the key is held as one number (magnitudes below 10^20).
  bool narrow() const { return wide_.empty(); }
  // Narrow keys in key order.
  unsigned __int128 ordinal() const { return ordinal_; }
  // The key text itself (for the rare wide keys).
  std::string text() const;

 private:
  // The key of a value whose magnitude is below 10^20.
  static NumberSortKey Narrow(bool negative, double magnitude);

  int cls_ = 0;                  // 0 not a number, 1 negative, 2 zero or more
  unsigned __int128 scaled_ = 0; // magnitude times 10^10, rounded
  unsigned __int128 ordinal_ = 0;
  std::string wide_;             // key text of a magnitude of 10^20 or more
};

// Maps "0".."9" to "9".."0" and "-" to a blank; other characters stay.
std::string InvertDigits(std::string_view text);

// Whether a cell holds a number: blanks, a sign, digits with an optional
// "." and fraction, an optional exponent, blanks.
bool IsNumberText(std::string_view text);

// The two sort cells of a row: a number, and a number or an empty cell.
struct SortCells {
  double primary;
  double secondary;
  bool secondaryEmpty;
};

// Whether a cell holding `value` has the order of the number itself: a
// whole value below 10^15 in magnitude (exact in 15 digits, written without
// an exponent).
bool OrdersAsNumber(double value);

// Sorts `items` stably by `less` by merging the runs that are already in
// order: the rows of each track come mostly in time order, so the tracks'
// runs are merged rather than sorted afresh.
template <class T, class Less>
void StableMergeRuns(std::vector<T>& items, Less less) {
  std::vector<size_t> bounds{0};  // where each run starts, then the end
  for (size_t i = 1; i < items.size(); ++i) {
    if (less(items[i], items[i - 1])) bounds.push_back(i);
  }
  bounds.push_back(items.size());
  if (bounds.size() <= 2) return;  // already in order
  std::vector<T> merged;
  merged.reserve(items.size());
  while (bounds.size() > 2) {
    // Merges the runs two by two into `merged`, the earlier run first on
    // ties; an odd last run is copied.
    merged.clear();
    std::vector<size_t> next{0};
    for (size_t r = 0; r + 1 < bounds.size(); r += 2) {
      const size_t begin = bounds[r], middle = bounds[r + 1];
      const size_t end = r + 2 < bounds.size() ? bounds[r + 2] : middle;
      std::merge(items.begin() + begin, items.begin() + middle, items.begin() + middle, items.begin() + end,
                 std::back_inserter(merged), less);
      next.push_back(end);
    }
    items.swap(merged);
    bounds = std::move(next);
  }
}

// The order (indices into `rows`) that sorts the rows stably by their
// primary cell, and rows with equal primary keys by their secondary cell:
// the order of a stable sort by the secondary cell followed by a stable
// sort by the primary one.
std::vector<uint32_t> StableNumberOrder(const std::vector<SortCells>& rows);

}  // namespace tonkari
