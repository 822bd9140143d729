// The order of numbers in the note table: the order their sort key texts
// would have ("" for a cell that is not a number, "&" and inverted digits
// for a negative value, 20.10 zero-padded digits for the others).
#pragma once

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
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

// Sorts `items` stably, ascending by the key `keyOf(item)`.
template <class T, class KeyOf>
void StableSortByNumber(std::vector<T>& items, KeyOf keyOf) {
  std::vector<NumberSortKey> keys;
  keys.reserve(items.size());
  bool narrow = true;
  for (const T& item : items) {
    keys.push_back(keyOf(item));
    narrow = narrow && keys.back().narrow();
  }
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  if (narrow) {
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].ordinal() < keys[b].ordinal(); });
  } else {
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const NumberSortKey& key : keys) texts.push_back(key.text());
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return texts[a] < texts[b]; });
  }
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (size_t index : order) sorted.push_back(std::move(items[index]));
  items = std::move(sorted);
}

}  // namespace tonkari
