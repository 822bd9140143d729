#include "engine/sort_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"

namespace tonkari {
namespace {

using Texts = std::vector<std::string>;
using Order = std::vector<uint32_t>;

// Rows whose primary cells hold `values` and whose secondary cells are equal.
std::vector<SortCells> ByPrimary(const std::vector<double>& values) {
  std::vector<SortCells> rows;
  for (double value : values) rows.push_back({value, 0, false});
  return rows;
}

// One value without a compact key sends the whole table to the full keys: -12.5 does so for -3 and
// 2 as well. In the last case 1.00000000002 and 1.00000000001 both scale to 10000000000, like 1,
// while 1.0000000001 scales to 10000000001 and comes last. The literal 99999999999999999999.0 is
// the double 1e20, just too large for a narrow key.
TEST(StableNumberOrder, NumericOrders) {
  const struct {
    const char* what;
    std::vector<double> values;
    Order order;
  } cases[] = {
      {"numbers, not text", {10, 9, 100}, {1, 0, 2}},
      {"negatives from the most negative up", {-3, 2, -12.5}, {2, 0, 1}},
      {"fractions", {0.5, 0.25, -0.5, -0.25, 0}, {2, 3, 4, 1, 0}},
      {"values written with an exponent", {1e15, 5, 2.5e16, 1e-5}, {3, 1, 0, 2}},
      {"huge values", {1e25, -1e25, 99999999999999999999.0, -5}, {1, 3, 2, 0}},
      // A cell holds 15 significant digits: 2^52 + 1 and 2^52 are equal there.
      {"beyond 2^52", {4503599627370497.0, 4503599627370496.0, -4503599627370496.0, 3}, {2, 3, 0, 1}},
      {"values equal to 10 decimals keep their order", {1.00000000002, 1.00000000001, 1.0000000001, 1}, {0, 1, 3, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(StableNumberOrder(ByPrimary(c.values)), c.order) << c.what;
}

TEST(StableNumberOrder, EmptySecondaryCellsFirstAndEqualKeysKeepTheirOrder) {
  // Whole numbers take a short path, a fraction or a huge value the full
  // keys; both give the same order.
  for (double primary : {0.0, 0.5, 1e25}) {
    const std::vector<SortCells> rows = {
        {primary, 5, false}, {primary, 0, true}, {primary, 5, false}, {primary, 0, true}, {primary, 1, false}};
    // The empty cells 1 and 3 lead, then row 4 with 1, then the two fives, 0 and 2, in input
    // order.
    EXPECT_EQ(StableNumberOrder(rows), (Order{1, 3, 4, 0, 2})) << primary;
  }
  // The secondary values fall, yet all round to 1.0000000000 in the key; comparing the doubles
  // themselves would give 2, 1, 0.
  const std::vector<SortCells> tied = {{1, 1.00000000002, false}, {1, 1.00000000001, false}, {1, 1, false}};
  EXPECT_EQ(StableNumberOrder(tied), (Order{0, 1, 2}));
}

TEST(StableNumberOrder, ByPrimaryThenBySecondary) {
  // As a stable sort by the secondary cells and then by the primary ones.
  const std::vector<SortCells> rows = {{10, 5, false}, {0, 7, false}, {10, 0, true}, {0, 2, false}, {10, 1, false}};
  EXPECT_EQ(StableNumberOrder(rows), (Order{3, 1, 2, 4, 0}));
  std::vector<SortCells> negative = rows;
  // The empty row's number is negated too, which changes nothing, because secondaryEmpty alone
  // decides its key.
  for (SortCells& row : negative) row.secondary = -row.secondary;
  EXPECT_EQ(StableNumberOrder(negative), (Order{1, 3, 2, 0, 4}));
}

// Rows grouped in runs that are mostly in order already, as a note table's
// tracks come: ties across and within runs, runs out of order, a row out of
// place in a run. The order is that of a stable sort whatever the runs.
TEST(StableNumberOrder, RunsInOrderMergeAsAStableSortOrders) {
  // A fixed seed makes each run of the test build the same rows; the unsigned arithmetic wraps by
  // definition.
  uint32_t seed = 7;
  const auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    // The high bits are used because the low bits of such a generator repeat after short periods.
    return (seed >> 16) % below;
  };
  for (const size_t runs : {1u, 2u, 3u, 16u, 17u}) {
    std::vector<SortCells> rows;
    for (size_t run = 0; run < runs; ++run) {
      // Each group starts between 0 and 3, so the groups overlap in time and the merge has to
      // interleave them.
      double start = next(4);
      for (int i = 0; i < 40; ++i) {
        start += next(3);  // often equal starts
        const bool tempo = next(10) == 0;
        // Only this row moves back; `start` stays, so the next row resumes the rising sequence.
        // The result may be negative but is whole, which keeps the table on the compact path.
        const double shuffled = next(8) == 0 ? start - next(5) : start;  // now and then out of place
        rows.push_back({shuffled, tempo ? 0.0 : next(4), tempo});
      }
    }
    Order expected(rows.size());
    for (uint32_t i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(), [&rows](uint32_t a, uint32_t b) {
      const SortCells& x = rows[a];
      const SortCells& y = rows[b];
      if (x.primary != y.primary) return x.primary < y.primary;
      if (x.secondaryEmpty != y.secondaryEmpty) return x.secondaryEmpty;
      // Two empty cells must compare as equal whatever their numbers, or their input order would
      // be lost.
      return !x.secondaryEmpty && x.secondary < y.secondary;
    });
    EXPECT_EQ(StableNumberOrder(rows), expected) << runs << " runs";
  }
}

TEST(StableNumberOrder, NoRows) { EXPECT_TRUE(StableNumberOrder({}).empty()); }

// Runs in order merge as a stable sort of all their keys orders them, an
// earlier run's key first on ties: no runs, one, empty runs among others,
// counts that do and do not fill a tree, keys far apart.
TEST(MergeSortedRuns, GivesTheOrderOfAStableSort) {
  uint32_t seed = 11;
  const auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (const size_t count : {0u, 1u, 2u, 3u, 5u, 8u, 16u, 17u}) {
    std::vector<std::vector<uint64_t>> keys(count);
    for (std::vector<uint64_t>& run : keys) {
      uint64_t key = next(3) == 0 ? uint64_t{1} << 60 : next(4);
      for (uint32_t i = 0, size = next(3) == 0 ? 0 : next(30); i < size; ++i) run.push_back(key += next(3));
    }
    using Item = std::pair<size_t, size_t>;  // run, index in run
    std::vector<Item> expected;
    for (size_t r = 0; r < count; ++r) {
      for (size_t i = 0; i < keys[r].size(); ++i) expected.emplace_back(r, i);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [&keys](const Item& a, const Item& b) { return keys[a.first][a.second] < keys[b.first][b.second]; });
    std::vector<std::span<const uint64_t>> runs(keys.begin(), keys.end());
    std::vector<Item> merged;
    MergeSortedRuns(runs, [&merged](size_t run, size_t i) { merged.emplace_back(run, i); });
    EXPECT_EQ(merged, expected) << count << " runs";
  }
}

// In place, the items come as a copy by the order would give them, whatever
// cycles the order holds: none, one through all, many short ones.
TEST(ApplyOrder, PutsTheItemsInTheOrder) {
  // The last three orders are one cycle of four, two swaps, and two cycles of three.
  const std::vector<Order> orders = {{}, {0}, {0, 1, 2, 3}, {1, 2, 3, 0}, {3, 2, 1, 0}, {2, 0, 1, 5, 3, 4}};
  for (const Order& order : orders) {
    std::vector<std::string> items;
    for (size_t i = 0; i < order.size(); ++i) items.push_back("item" + std::to_string(i));
    std::vector<std::string> expected;
    // The expected copy must be taken before ApplyOrder, which moves the items within their own
    // vector.
    for (uint32_t i : order) expected.push_back(items[i]);
    ApplyOrder(items, order);
    EXPECT_EQ(items, expected);
  }
}

// Cells sorted stably by their key texts.
Texts SortedByKeyText(Texts cells) {
  // Cells that are not numbers share the empty key, so "" and "abc" stay in input order.
  std::stable_sort(cells.begin(), cells.end(), [](const std::string& a, const std::string& b) {
    return NumberSortKey::OfText(a).text() < NumberSortKey::OfText(b).text();
  });
  return cells;
}

// Two tests read this table: one sorts each case by itself, the other pools the cells of all cases
// and compares them pairwise.
const struct {
  const char* what;
  Texts cells;
  Texts sorted;
} kTextOrders[] = {
    {"numbers, not text", {"10", "9", "100"}, {"9", "10", "100"}},
    {"non-numbers first, then negatives", {"-3", "2", "-12.5", "", "abc"}, {"", "abc", "-12.5", "-3", "2"}},
    {"blanks around numbers", {" 5", "4 ", " 33"}, {"4 ", " 5", " 33"}},
    {"fractions", {"0.5", "0.25", "-0.5", "-0.25", "0"}, {"-0.5", "-0.25", "0", "0.25", "0.5"}},
    {"leading zeros", {"007", "10", "6"}, {"6", "007", "10"}},
    {"mixed text is not a number", {"5", "12ms", "1.2.3", "4"}, {"12ms", "1.2.3", "4", "5"}},
    {"exponent", {"2E+3", "1500"}, {"1500", "2E+3"}},
    {"huge values", {"1E+25", "-1E+25", "99999999999999999999", "-5"}, {"-1E+25", "-5", "99999999999999999999", "1E+25"}},
};

TEST(NumberSortKey, KeyTextsOrderCells) {
  for (const auto& c : kTextOrders) EXPECT_EQ(SortedByKeyText(c.cells), c.sorted) << c.what;
}

TEST(NumberSortKey, NarrowKeysOrderLikeTheirTexts) {
  // The cell -0.00000000004 rounds to magnitude 0 but stays negative: its ordinal 2^120 lies below
  // the 2^121 of "0", just as "&" sorts before a digit.
  Texts cells = {"1.00000000002", "1.00000000001", "1.0000000001", "1", "-0.00000000004", "0"};
  for (const auto& c : kTextOrders) cells.insert(cells.end(), c.cells.begin(), c.cells.end());
  for (const std::string& a : cells) {
    for (const std::string& b : cells) {
      const NumberSortKey keyA = NumberSortKey::OfText(a), keyB = NumberSortKey::OfText(b);
      // A wide key leaves its ordinal at 0, the same as a cell that is not a number, so only
      // narrow pairs can be compared this way.
      if (!keyA.narrow() || !keyB.narrow()) continue;
      EXPECT_EQ(keyA.ordinal() < keyB.ordinal(), keyA.text() < keyB.text()) << a << " / " << b;
      EXPECT_EQ(keyA.ordinal() == keyB.ordinal(), keyA.text() == keyB.text()) << a << " / " << b;
    }
  }
}

// For -3 the padded magnitude ends in 3.0000000000 and inverts to 6.9999999999. A larger magnitude
// inverts to smaller digits, which puts -12.5 before -3.
TEST(NumberSortKey, KeyTexts) {
  const struct {
    const char* cell;
    const char* key;
  } cases[] = {
      {"1500", "00000000000000001500.0000000000"},
      {"0.5", "00000000000000000000.5000000000"},
      {"1.00000000006", "00000000000000000001.0000000001"},  // rounded to 10 decimals
      {"-3", "&99999999999999999996.9999999999"},
      {"abc", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberSortKey::OfText(c.cell).text(), c.key) << c.cell;
}

TEST(NumberSortKey, KeyOfAValueIsTheKeyOfItsDecimalText) {
  // Whole values below 1e15 skip the text in Of, and the others pass through it, so
  // 123456789012345 and 1e15 lie on either side of that limit. Negative zero is not below 0 and
  // gets the key of 0. From 2.5e20 on, the keys are wide.
  for (double value : {0.0, -0.0, 5.0, -3.0, 1.5, -12.5, 1.00000000001, 0.00001, 123456789012345.0, 1e15, -1e15,
                       2.5e16, 1e19, 2.5e20, -2.5e20, 1e300}) {
    const NumberSortKey ofValue = NumberSortKey::Of(value);
    const NumberSortKey ofText = NumberSortKey::OfText(PlainDecimal(value));
    EXPECT_EQ(ofValue.narrow(), ofText.narrow()) << value;
    EXPECT_EQ(ofValue.text(), ofText.text()) << value;
  }
}

// Digits on both sides of the point count together, so ".5" and "3." pass while "." has none. An
// exponent letter, which may also be d, needs at least one digit after it.
TEST(IsNumberText, SignDigitsFractionExponentAndBlanksAround) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"5", true},      {" 5", true},     {"4 ", true},    {"\t-12.5", true}, {"+7", true},
      {".5", true},     {"3.", true},     {"2E+3", true},  {"1d2", true},     {"007", true},
      {"", false},      {" ", false},     {"abc", false},  {"12ms", false},   {"1.2.3", false},
      {"-", false},     {".", false},     {"1e", false},   {"1 2", false},    {"--1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumberText(c.text), c.number) << '"' << c.text << '"';
}

// The point keeps its place, so texts of equal length swap their order: 12 and 13 become 87 and
// 86.
TEST(InvertDigits, MapsDigitsAndMinus) {
  EXPECT_EQ(InvertDigits("012.5"), "987.4");
  EXPECT_EQ(InvertDigits("-3"), " 6");
  EXPECT_EQ(InvertDigits("a9&"), "a0&");
}

}  // namespace
}  // namespace tonkari
