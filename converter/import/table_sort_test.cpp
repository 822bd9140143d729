/*
 * Pins the row order SortTable gives for number, text and date keys, and the sort settings it
 * leaves in the table. Tests build a small table, often with Make, whose column 1 remembers each
 * row's starting place, sort it and read a column back with Col, so that stability shows as well
 * as order. InvertDigits is checked on plain strings, without a table.
 */
#include "import/table_sort.h"

#include <gtest/gtest.h>

namespace tonkari {
namespace {

using Texts = std::vector<std::string>;

// A table whose column 2 holds `cells` and column 1 the row's original index.
Table Make(const Texts& cells) {
  Table t({"i", "v"});
  // append returns the new row's number, so the value lands beside its index. Indexes count from 0
  // while rows and columns count from 1.
  for (size_t i = 0; i < cells.size(); ++i) t.setCell(t.append(std::to_string(i)), 2, cells[i]);
  return t;
}

Texts Col(const Table& t, int column) {
  Texts out;
  for (int r = 1; r <= t.count(); ++r) out.emplace_back(t.cell(r, column));
  return out;
}

TEST(SortTable, NumericOrders) {
  // Descending is not the ascending list read backwards: "" and "abc" rank equal below the
  // numbers, so they move to the end yet stay in that order.
  const struct {
    const char* what;
    Texts cells;
    bool ascending;
    Texts sorted;
  } cases[] = {
      {"numbers, not text", {"10", "9", "100"}, true, {"9", "10", "100"}},
      {"non-numbers first, then negatives", {"-3", "2", "-12.5", "", "abc"}, true, {"", "abc", "-12.5", "-3", "2"}},
      {"descending reverses", {"-3", "2", "-12.5", "", "abc"}, false, {"2", "-3", "-12.5", "", "abc"}},
      {"blanks around numbers", {" 5", "4 ", " 33"}, true, {"4 ", " 5", " 33"}},
      {"fractions", {"0.5", "0.25", "-0.5", "-0.25", "0"}, true, {"-0.5", "-0.25", "0", "0.25", "0.5"}},
      {"leading zeros kept", {"007", "10", "6"}, true, {"6", "007", "10"}},
      {"mixed text is not a number", {"5", "12ms", "1.2.3", "4"}, true, {"12ms", "1.2.3", "4", "5"}},
      {"exponent", {"2E+3", "1500"}, true, {"1500", "2E+3"}},
      {"huge values", {"1E+25", "-1E+25", "99999999999999999999", "-5"}, true,
       {"-1E+25", "-5", "99999999999999999999", "1E+25"}},
  };
  for (const auto& c : cases) {
    Table t = Make(c.cells);
    SortTable(t, 2, kSortNumbers, c.ascending);
    EXPECT_EQ(Col(t, 2), c.sorted) << c.what;
  }
}

TEST(SortTable, ValuesEqualToTenDecimalsKeepTheirOrder) {
  // Rounded to ten decimals, rows 0, 1 and 3 have the key 1 and row 2 alone is larger.
  Table t = Make({"1.00000000002", "1.00000000001", "1.0000000001", "1"});
  SortTable(t, 2, kSortNumbers, true);
  EXPECT_EQ(Col(t, 1), (Texts{"0", "1", "3", "2"}));
  SortTable(t, 2, kSortNumbers, false);  // still stable when descending
  EXPECT_EQ(Col(t, 1), (Texts{"2", "0", "1", "3"}));
}

TEST(SortTable, EqualKeysKeepTheirOrderAndCellsAndTagsStay) {
  Table t = Make({"5", "x", "5", "", "1"});
  t.setTag(1, 2, "kept");
  t.setTag(3, 1, "row tag");
  SortTable(t, 2, kSortNumbers, true);
  // Rows 1 and 3 hold no number and lead, then 1 from row 4, then both fives; row 0 ends in place
  // 4 and takes its tag along.
  EXPECT_EQ(Col(t, 1), (Texts{"1", "3", "4", "0", "2"}));
  EXPECT_EQ(t.tag(4, 2), "kept");  // the row that was first
  EXPECT_EQ(t.tag(5, 1), "row tag");
  EXPECT_TRUE(t.sorted());
  // The stored key is the column counted from 0, and order 0 means ascending, 1 descending.
  EXPECT_EQ(t.sortKey(), 1);
  EXPECT_EQ(t.sortOrder(), 0);
}

TEST(SortTable, EmptyTableOnlyTakesTheSettings) {
  Table t({"a", "b", "c"});
  SortTable(t, 3, kSortNumbers, false);
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(t.sorted());
  EXPECT_EQ(t.sortKey(), 2);
  EXPECT_EQ(t.sortOrder(), 1);
}

TEST(SortTable, TwoPassesOrderBySecondColumnThenFirst) {
  Table t({"id", "debut", "duree"});
  const char* rows[][3] = {{"a", "10", "5"}, {"b", "0", "7"}, {"c", "10", ""}, {"d", "0", "2"}, {"e", "10", "1"}};
  for (auto& r : rows) {
    const int n = t.append(r[0]);
    t.setCell(n, 2, r[1]);
    t.setCell(n, 3, r[2]);
  }
  // The minor key is sorted first: this pass gives c, e, d, a, b, and the stable second pass keeps
  // that order within debut 0 and debut 10.
  SortTable(t, 3, kSortNumbers, true);
  SortTable(t, 2, kSortNumbers, true);
  EXPECT_EQ(Col(t, 1), (Texts{"d", "b", "c", "e", "a"}));
}

TEST(SortTable, TextAndDateKinds) {
  Table text = Make({"b", "10", "a", "9"});
  SortTable(text, 2, kSortText, true);
  EXPECT_EQ(Col(text, 2), (Texts{"10", "9", "a", "b"}));
  Table other = Make({"b", "a"});
  SortTable(other, 2, 7, true);  // unknown kinds sort as text
  EXPECT_EQ(Col(other, 2), (Texts{"a", "b"}));

  Table dates = Make({"2024-03-01 10:00:05", "2024-03-01", "1999-12-31 23:59", "2024-03-01 10:00:04"});
  SortTable(dates, 2, kSortDates, true);
  EXPECT_EQ(Col(dates, 2), (Texts{"1999-12-31 23:59", "2024-03-01", "2024-03-01 10:00:04", "2024-03-01 10:00:05"}));
}

TEST(InvertDigits, MapsDigitsAndMinus) {
  // Each digit d becomes 9 - d, a minus becomes a blank, and other characters stay.
  EXPECT_EQ(InvertDigits("012.5"), "987.4");
  EXPECT_EQ(InvertDigits("-3"), " 6");
  EXPECT_EQ(InvertDigits("a9&"), "a0&");
}

}  // namespace
}  // namespace tonkari
