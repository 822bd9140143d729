/*
 * Runs listing lines through ChangeDataFormat, which puts one record text per event in list2, and
 * CreateTrackList, which splits those records in place and sorts the rows. The tests check cell
 * contents, row order, sort state and progress. The order of calls matters: CreateTrackList reads
 * what ChangeDataFormat left in the first column.
 */
#include <gtest/gtest.h>

#include "app/model_fixture.h"

namespace tonkari::testing {
namespace {

class NoteTableTest : public ModelTest {
 protected:
  // Builds list2 from these listing lines for the chosen tracks, as Convert does.
  void build(const std::vector<std::string>& lines, const std::vector<std::string>& tracks) {
    for (const auto& line : lines) form->list1.append(line);
    for (const auto& t : tracks) form->Combo1.add(t);
    form->ClearTrackList();
    form->ChangeDataFormat();
    form->CreateTrackList();
  }
  std::vector<std::string> row(int r) const {
    std::vector<std::string> cells;
    for (int c = 1; c <= 6; ++c) cells.emplace_back(form->list2.cell(r, c));
    return cells;
  }
  using Row = std::vector<std::string>;
};

TEST_F(NoteTableTest, RecordsBecomeRows) {
  build({"Note\t1500ms\tT01\tC 250ms\tc#4\tVel 100", "Tempo\t0ms\tT01\t120.0 bpm"}, {"1"});
  ASSERT_EQ(form->list2.count(), 2);
  // The tempo branch writes no duration, action or end, so those cells read as empty.
  EXPECT_EQ(row(1), (Row{"T", "0", "", "", "120", ""}));
  // The end is start plus duration, 1500 + 250 = 1750. The action stops at the TAB put before
  // "o4", and "#" has become "d".
  EXPECT_EQ(row(2), (Row{"N", "1500", "250", "_cd", "4", "1750"}));
  EXPECT_TRUE(form->list2.sorted());
  // The sort by duration runs first and the one by start last, so the key left behind is column 2
  // - 1.
  EXPECT_EQ(form->list2.sortKey(), 1);  // "Debut"
  EXPECT_EQ(form->list2.sortOrder(), 0);
  EXPECT_FALSE(form->progressBar.visible);
  EXPECT_FALSE(host->busy);
}

TEST_F(NoteTableTest, RowsAreMergedInTimeOrder) {
  build({"Note\t500ms\tT02\tC 10ms\te4\tVel 1",  // track 2 comes first in the conversion list
         "Tempo\t0ms\tT01\t120.0 bpm",
         "Note\t0ms\tT01\tC 10ms\tc4\tVel 1",
         "Note\t900ms\tT01\tC 10ms\tc4\tVel 1",
         "Note\t90ms\tT01\tC 10ms\tc4\tVel 1",
         "Note\t100ms\tT01\tC 10ms\tc4\tVel 1"},
        {"2", "1"});
  EXPECT_EQ(Column(form->list2, 1), (Row{"T", "N", "N", "N", "N", "N"}));
  // Compared as text, "100" would come before "90".
  EXPECT_EQ(Column(form->list2, 2), (Row{"0", "0", "90", "100", "500", "900"}));  // as numbers
}

TEST_F(NoteTableTest, EqualStartsShortestFirstThenConversionListThenListingOrder) {
  build({"Note\t0ms\tT01\tC 300ms\ta4\tVel 1",
         "Note\t0ms\tT01\tC 100ms\tb4\tVel 1",
         "Note\t0ms\tT02\tC 100ms\tc4\tVel 1",
         "Note\t0ms\tT01\tC 100ms\td4\tVel 1",
         "Tempo\t0ms\tT02\t 60.0 bpm"},
        {"2", "1"});
  // The empty duration of the tempo row is no number and sorts ahead of 100. The stable sort by
  // start then keeps the order by duration.
  EXPECT_EQ(Column(form->list2, 4), (Row{"", "_c", "_b", "_d", "_a"}));
}

TEST_F(NoteTableTest, OddRecords) {
  // A note record whose name holds a capital T is taken as a tempo row; a note
  // whose duration reads 0 ends where it starts.
  build({"Note\t10ms\tT01\tC 5ms\tT4\tVel 1", "Note\t20ms\tT01\tno duration\tc4\tVel 1"}, {"1"});
  ASSERT_EQ(form->list2.count(), 2);
  // The record has no "B", so the tempo is read from its first token, "N", which gives 0.
  EXPECT_EQ(row(1), (Row{"T", "10", "", "", "0", ""}));
  EXPECT_EQ(row(2), (Row{"N", "20", "0", "_c", "4", "20"}));
}

TEST_F(NoteTableTest, WithoutATempoAtTheStartTheFirstRowIsANote) {
  build({"Tempo\t100ms\tT01\t120.0 bpm", "Note\t0ms\tT01\tC 10ms\tc5\tVel 1"}, {"1"});
  EXPECT_EQ(form->list2.cell(1, 1), "N");
  EXPECT_EQ(form->list2.cell(1, 5), "5");
}

TEST_F(NoteTableTest, EmptyListingLeavesList2Alone) {
  form->list2.append("N\tP1");
  form->CreateTrackList();
  EXPECT_EQ(Column(form->list2, 1), (Row{"N\tP1"}));
  EXPECT_EQ(host->yields, 0);
  EXPECT_FALSE(form->lblprogress.visible);
}

TEST_F(NoteTableTest, ConvertingTwiceGivesTheSameTable) {
  const std::vector<std::string> lines = {"Note\t5ms\tT01\tC 10ms\tc4\tVel 1", "Tempo\t0ms\tT01\t120.0 bpm"};
  build(lines, {"1"});
  const auto first = Column(form->list2, 2);
  // Only the conversion is repeated: a second build would append the lines and the track again.
  form->ClearTrackList();
  form->ChangeDataFormat();
  form->CreateTrackList();
  EXPECT_EQ(Column(form->list2, 2), first);
}

TEST_F(NoteTableTest, ProgressMovesOncePerRow) {
  for (const char* line : {"Note\t0ms\tT01\tC 1ms\tc4\tVel 1", "Note\t1ms\tT01\tC 1ms\tc4\tVel 1"})
    form->list1.append(line);
  form->Combo1.add("1");
  form->ChangeDataFormat();
  std::vector<int> values;
  // Set after ChangeDataFormat, so that its own progress steps are not recorded.
  host->onYield = [&] {
    EXPECT_EQ(form->lblprogress.caption, "Create the list of the data tracks...");
    EXPECT_TRUE(form->progressBar.visible);
    EXPECT_EQ(form->progressBar.max, 2);
    values.push_back(form->progressBar.value);
  };
  form->CreateTrackList();
  // Each yield still sees the value of the step before: 0 at row 1, 1 at row 2.
  EXPECT_EQ(values, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace tonkari::testing
