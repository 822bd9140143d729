/*
 * Checks how Table numbers, orders and stores its rows, with a short check of TextList's insertion
 * and selection at the end. Rows and columns count from 1 in the cell calls, while the sort key
 * and the indices given to arrange count from 0. Several tests compare whole columns through
 * Column, so a misplaced row and a wrong text both show.
 */
#include "core/table.h"

#include <gtest/gtest.h>

#include "core/text_list.h"

namespace tonkari {
namespace {

std::vector<std::string> Column(const Table& t, int column) {
  std::vector<std::string> out;
  for (int r = 1; r <= t.count(); ++r) out.emplace_back(t.cell(r, column));
  return out;
}

TEST(Table, RowsAndCellsNumberedFromOne) {
  Table t({"A", "B", "C"});
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.append("x"), 1);
  EXPECT_EQ(t.append("y"), 2);
  t.setCell(2, 3, "z");
  t.setTag(2, 3, "tag");
  EXPECT_EQ(t.cell(2, 1), "y");
  EXPECT_EQ(t.cell(2, 2), "");  // never written
  EXPECT_EQ(t.cell(2, 3), "z");
  EXPECT_EQ(t.cell(1, 3), "");
  EXPECT_EQ(t.tag(2, 3), "tag");
  EXPECT_EQ(t.tag(1, 1), "");
  EXPECT_THROW(t.cell(3, 1), std::out_of_range);
  EXPECT_THROW(t.cell(0, 1), std::out_of_range);
  // The old row 2 becomes row 1 and brings its "z" along.
  t.remove(1);
  EXPECT_EQ(t.count(), 1);
  EXPECT_EQ(t.cell(1, 3), "z");
  t.clear();
  EXPECT_TRUE(t.empty());
}

TEST(Table, RemoveWhereKeepsTheOrderOfTheRest) {
  Table t;
  for (const char* s : {"a", "b", "c", "d", "e"}) t.append(s);
  // The predicate sees the numbers from before the removal: 2 and 3 are b and c, and d is kept
  // although it moves up to row 2.
  t.removeWhere([](int row) { return row == 2 || row == 3; });
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"a", "d", "e"}));
}

TEST(Table, SortedModeOrdersByTheKeyColumnStably) {
  Table t;
  const char* rows[][2] = {{"1", "b"}, {"2", "a"}, {"3", "b"}, {"4", "a"}};
  for (auto& r : rows) t.setCell(t.append(r[0]), 2, r[1]);
  // Key 1 is the second column, the one setCell addresses as 2. Equal keys keep their order: 2 and
  // 4 under "a", then 1 and 3 under "b".
  t.setSortKey(1);
  t.setSorted(true);
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"2", "4", "1", "3"}));
  t.setSorted(false);
  // Order 1 is descending, yet ties still keep their order: 1 comes before 3.
  t.setSortOrder(1);
  t.setSorted(true);
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"1", "3", "2", "4"}));
  // Changing a cell does not move rows.
  t.setCell(1, 2, "0");
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"1", "3", "2", "4"}));
}

TEST(Table, ChangesAfterASortApplyToTheSortedRows) {
  Table t({"k", "v"});
  for (const char* s : {"c", "a", "b"}) t.setCell(t.append(s), 2, std::string("v") + s);
  t.setTag(1, 2, "tag of c");
  t.setSorted(true);
  // Lists the current rows, from 0, in their new order: a, b, c becomes c, b, a.
  t.arrange({2, 1, 0});  // c, b, a
  t.setCell(1, 2, "changed");
  // Goes to the end, even in sorted mode.
  t.append("d");
  t.remove(2);
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"c", "a", "d"}));
  EXPECT_EQ(Column(t, 2), (std::vector<std::string>{"changed", "va", ""}));
  EXPECT_EQ(t.tag(1, 2), "tag of c");
  EXPECT_THROW(t.arrange({0, 0, 1}), std::invalid_argument);  // a row twice
  EXPECT_THROW(t.arrange({0, 1}), std::invalid_argument);
}

TEST(Table, PreparedColumnsReadEmptyUntilWritten) {
  Table t;
  t.append("a");
  t.append("b");
  t.prepareColumns(3);
  EXPECT_EQ(t.cell(2, 3), "");
  t.setCell(2, 3, "x");
  t.append("c");
  EXPECT_EQ(Column(t, 3), (std::vector<std::string>{"", "x", ""}));
}

TEST(Table, KeepsTextsOfEveryLength) {
  // Up to 15 bytes sit inside a cell, longer ones in the table's store,
  // whose blocks grow; a text far larger than a block gets its own.
  Table t({"A", "B"});
  std::vector<std::string> texts = {"", "x", std::string(15, 'a'), std::string(16, 'b'), std::string(3000, 'c'),
                                    std::string(1 << 20, 'd'), std::string("nul\0inside", 10)};
  // Lengths run from 6 to 48 bytes, so these texts fall on both sides of the 15-byte limit.
  for (int i = 0; i < 2000; ++i) texts.push_back("line " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), '.'));
  for (const std::string& text : texts) t.appendRow({text, text + "|"});
  // Row 4 holds texts[3], the 16-byte one.
  t.setCell(4, 1, "short");  // a long text replaced by a short one
  texts[3] = "short";
  const Table moved = std::move(t);  // texts stay valid in the new owner
  ASSERT_EQ(moved.count(), static_cast<int>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    EXPECT_EQ(moved.cell(row, 1), texts[i]) << "row " << row;
    // Row 4's second cell still holds the old long text with its "|", which texts[3] no longer
    // matches.
    if (i != 3) {
      EXPECT_EQ(moved.cell(row, 2), texts[i] + "|") << "row " << row;
    }
  }
}

TEST(Table, AppendedRowsLeaveUnwrittenColumnsEmpty) {
  Table t;
  t.appendRow({"a", "", "c"});
  t.appendRow({"d"});
  // A row given no texts still counts as a row.
  t.appendRow({});
  EXPECT_EQ(Column(t, 1), (std::vector<std::string>{"a", "d", ""}));
  EXPECT_EQ(Column(t, 2), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Column(t, 3), (std::vector<std::string>{"c", "", ""}));
  t.setTag(1, 2, "tag");
  t.appendRow({"e", "f"});
  EXPECT_EQ(Column(t, 2), (std::vector<std::string>{"", "", "", "f"}));
  EXPECT_EQ(t.tag(4, 2), "");
  EXPECT_EQ(t.tag(1, 2), "tag");
}

TEST(TextList, SortedInsertionAndSelection) {
  TextList plain;
  for (const char* s : {"3", "1", "2"}) plain.add(s);
  EXPECT_EQ(plain.items(), (std::vector<std::string>{"3", "1", "2"}));

  TextList tracks(true);
  for (const char* s : {"2", "10", "1"}) tracks.add(s);
  // Text order, not numeric: "10" comes before "2".
  EXPECT_EQ(tracks.items(), (std::vector<std::string>{"1", "10", "2"}));
  tracks.select(1);                      // "10"
  tracks.add("0");                       // inserted above the selection
  EXPECT_EQ(tracks.at(tracks.selected()), "10");
  tracks.remove(tracks.selected());
  EXPECT_EQ(tracks.selected(), -1);
  // Three entries are left, so 3 is the first index past the end.
  EXPECT_THROW(tracks.at(3), std::out_of_range);
}

}  // namespace
}  // namespace tonkari
