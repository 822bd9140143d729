// The order of numbers in the note table: the order their sort key texts
// would have ("" for a cell that is not a number, "&" and inverted digits
// for a negative value, 20.10 zero-padded digits for the others).
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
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

// Items `begin` to `end` (not included) of a vector.
struct IndexRange {
  uint32_t begin = 0, end = 0;
};

// The order (indices into `items`) of a stable sort by `less` of the items
// of `ranges` taken one range after the other, found by merging the runs
// already in order: the rows of each track come mostly in time order, so the
// tracks' runs are merged rather than sorted afresh, all at once, and only
// indices move. Empty when that is every item, in order already.
template <class T, class Less>
std::vector<uint32_t> StableRunOrder(const std::vector<T>& items, const std::vector<IndexRange>& ranges, Less less) {
  struct Run {
    uint32_t at, end;  // the next item of the run, and where the run ends
  };
  std::vector<Run> runs;  // in the order of the ranges: on ties, the earlier run first
  for (const IndexRange& range : ranges) {
    for (uint32_t i = range.begin, begin = range.begin; i < range.end; ++i) {
      if (i + 1 == range.end || less(items[i + 1], items[i])) {
        runs.push_back({begin, i + 1});
        begin = i + 1;
      }
    }
  }
  if (runs.empty() || (runs.size() == 1 && runs.front().at == 0 && runs.front().end == items.size())) return {};
  // A heap of the runs whose next item comes last, the first on top.
  std::vector<uint32_t> heap(runs.size());
  std::iota(heap.begin(), heap.end(), 0u);
  const auto later = [&](uint32_t a, uint32_t b) {
    const T& x = items[runs[a].at];
    const T& y = items[runs[b].at];
    return less(y, x) || (!less(x, y) && a > b);
  };
  std::make_heap(heap.begin(), heap.end(), later);
  std::vector<uint32_t> order;
  order.reserve(items.size());
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    Run& run = runs[heap.back()];
    order.push_back(run.at++);
    if (run.at == run.end) {
      heap.pop_back();
    } else {
      std::push_heap(heap.begin(), heap.end(), later);
    }
  }
  return order;
}

// The same of every item.
template <class T, class Less>
std::vector<uint32_t> StableRunOrder(const std::vector<T>& items, Less less) {
  return StableRunOrder(items, {{0, static_cast<uint32_t>(items.size())}}, less);
}

// Merges runs of whole-number keys (below 2^64 - 1), each run in order,
// into the order of a stable sort of the runs taken one after the other:
// calls take(run, i) for item i of run `run`, earliest first, an item of an
// earlier run first on equal keys. A loser tree of the runs' next keys, held
// in its nodes: each item costs log2(runs) comparisons of two numbers.
template <class Take>
void MergeSortedRuns(const std::vector<std::span<const uint64_t>>& runs, Take take) {
  constexpr uint64_t kDone = ~uint64_t{0};  // the key of a run that has ended
  struct Player {
    uint64_t key;
    size_t run;
  };
  // Without branches: which run comes next is as good as random.
  const auto beats = [](const Player& a, const Player& b) {
    return (a.key < b.key) | ((a.key == b.key) & (a.run < b.run));
  };
  size_t leaves = 1;
  while (leaves < runs.size()) leaves *= 2;
  // Node n >= 1 plays the winners of nodes 2n and 2n + 1 and keeps the
  // loser; leaf r is node leaves + r.
  std::vector<Player> winner(2 * leaves);
  for (size_t r = 0; r < leaves; ++r) {
    winner[leaves + r] = {r < runs.size() && !runs[r].empty() ? runs[r].front() : kDone, r};
  }
  std::vector<Player> loser(leaves);
  for (size_t n = leaves - 1; n >= 1; --n) {
    const Player a = winner[2 * n], b = winner[2 * n + 1];
    const bool second = beats(b, a);
    winner[n] = second ? b : a;
    loser[n] = second ? a : b;
  }
  std::vector<size_t> at(runs.size(), 0);
  Player top = winner[1];
  while (top.key != kDone) {
    const size_t run = top.run;
    const size_t i = at[run]++;
    take(run, i);
    top.key = i + 1 < runs[run].size() ? runs[run][i + 1] : kDone;
    for (size_t n = (leaves + run) / 2; n >= 1; n /= 2) {
      const Player other = loser[n];
      const bool swapped = beats(other, top);
      loser[n] = swapped ? top : other;
      top = swapped ? other : top;
    }
  }
}

// Puts the items in `order`, a permutation of their indices, in place: item
// i becomes the one that was at order[i].
template <class T>
void ApplyOrder(std::vector<T>& items, const std::vector<uint32_t>& order) {
  std::vector<bool> placed(items.size(), false);
  for (size_t i = 0; i < items.size(); ++i) {
    if (placed[i]) continue;
    // Follows the cycle through i, moving each item once.
    T first = std::move(items[i]);
    size_t at = i;
    while (order[at] != i) {
      items[at] = std::move(items[order[at]]);
      placed[at] = true;
      at = order[at];
    }
    items[at] = std::move(first);
    placed[at] = true;
  }
}

// The order (indices into `rows`) that sorts the rows stably by their
// primary cell, and rows with equal primary keys by their secondary cell:
// the order of a stable sort by the secondary cell followed by a stable
// sort by the primary one.
std::vector<uint32_t> StableNumberOrder(const std::vector<SortCells>& rows);

}  // namespace tonkari
