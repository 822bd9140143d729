#include "engine/note_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/timeline.h"
#include "testing/note_table_rows.h"

namespace tonkari::testing {
namespace {

using Row = std::vector<std::string>;

// The note table of these listing lines for the chosen tracks, as Convert builds it.
NoteTable Build(const std::vector<std::string>& lines, const std::vector<std::string>& tracks) {
  Listing listing;
  for (const std::string& line : lines) listing.append(line);
  return BuildNoteTable(listing, tracks);
}

TEST(NoteTable, RecordsBecomeRows) {
  const NoteTable table = Build({"Note\t1500ms\tT01\tC 250ms\tc#4\tVel 100", "Tempo\t0ms\tT01\t120.0 bpm"}, {"1"});
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(Cells(table, table.rows[0]), (Row{"T", "0", "", "", "120", ""}));
  EXPECT_EQ(Cells(table, table.rows[1]), (Row{"N", "1500", "250", "_cd", "4", "1750"}));
}

TEST(NoteTable, RowsAreMergedInTimeOrder) {
  const NoteTable table = Build({"Note\t500ms\tT02\tC 10ms\te4\tVel 1",  // track 2 comes first in the conversion list
                                 "Tempo\t0ms\tT01\t120.0 bpm",
                                 "Note\t0ms\tT01\tC 10ms\tc4\tVel 1",
                                 "Note\t900ms\tT01\tC 10ms\tc4\tVel 1",
                                 "Note\t90ms\tT01\tC 10ms\tc4\tVel 1",
                                 "Note\t100ms\tT01\tC 10ms\tc4\tVel 1"},
                                {"2", "1"});
  EXPECT_EQ(CellColumn(table, 0), (Row{"T", "N", "N", "N", "N", "N"}));
  EXPECT_EQ(CellColumn(table, 1), (Row{"0", "0", "90", "100", "500", "900"}));  // as numbers
}

TEST(NoteTable, EqualStartsShortestFirstThenConversionListThenListingOrder) {
  const NoteTable table = Build({"Note\t0ms\tT01\tC 300ms\ta4\tVel 1",
                                 "Note\t0ms\tT01\tC 100ms\tb4\tVel 1",
                                 "Note\t0ms\tT02\tC 100ms\tc4\tVel 1",
                                 "Note\t0ms\tT01\tC 100ms\td4\tVel 1",
                                 "Tempo\t0ms\tT02\t 60.0 bpm"},
                                {"2", "1"});
  EXPECT_EQ(CellColumn(table, 3), (Row{"", "_c", "_b", "_d", "_a"}));
}

TEST(NoteTable, OddRecords) {
  // A note record whose name holds a capital T is taken as a tempo row; a note
  // whose duration reads 0 ends where it starts.
  const NoteTable table =
      Build({"Note\t10ms\tT01\tC 5ms\tT4\tVel 1", "Note\t20ms\tT01\tno duration\tc4\tVel 1"}, {"1"});
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(Cells(table, table.rows[0]), (Row{"T", "10", "", "", "0", ""}));
  EXPECT_EQ(Cells(table, table.rows[1]), (Row{"N", "20", "0", "_c", "4", "20"}));
}

TEST(NoteTable, WithoutATempoAtTheStartTheFirstRowIsANote) {
  const NoteTable table = Build({"Tempo\t100ms\tT01\t120.0 bpm", "Note\t0ms\tT01\tC 10ms\tc5\tVel 1"}, {"1"});
  EXPECT_EQ(CellColumn(table, 0), (Row{"N", "T"}));
  EXPECT_EQ(table.rows.front().octave, 5);  // the MIDI tempo a conversion would show
}

// A row keeps its track's and its action's index in 8 and 16 bits: a table
// that would need more is refused before any row is read, one at the
// limits is not.
TEST(NoteTable, TablesPastTheRowsIndicesAreRefused) {
  std::vector<std::string> lines = {"Tempo\t0ms\tT01\t120.0 bpm"};
  // Names of three letters from 'a' on (byte values up to 255), each its own action.
  for (size_t i = 0; i + 1 < kMostTableActions; ++i) {
    std::string name;
    for (size_t rest = i, c = 0; c < 3; ++c, rest /= 159) name += static_cast<char>('a' + rest % 159);
    lines.push_back("Note\t" + std::to_string(i) + "ms\tT01\tC 1ms\t" + name + "\tVel 1");
  }
  NoteTable table = Build(lines, {"1"});
  ASSERT_EQ(table.actions.size(), kMostTableActions);  // with the empty one of tempo rows
  EXPECT_FALSE(CheckNoteRows(table));
  EXPECT_EQ(table.action(table.rows.back()), table.actions.back());
  lines.push_back("Note\t0ms\tT01\tC 1ms\tzzz\tVel 1");
  EXPECT_TRUE(CheckNoteRows(Build(lines, {"1"})));

  std::vector<std::string> tracks(kMostTableTracks, "2");
  tracks.back() = "1";
  table = Build(lines, tracks);
  EXPECT_EQ(table.track(table.rows.back()), "1");
  tracks.push_back("3");
  EXPECT_TRUE(CheckNoteRows(Build({"Tempo\t0ms\tT01\t120.0 bpm"}, tracks)));
}

TEST(NoteTable, AnEmptyListingGivesAnEmptyTable) {
  const NoteTable table = Build({}, {"1"});
  EXPECT_TRUE(table.empty());
}

TEST(SortNoteTable, StartsCompareAsNumbersToTenDecimals) {
  // Starts equal to 10 decimals keep their order; a start written with an
  // exponent is a number; a tempo row comes before every note of its start,
  // even one of negative length.
  NoteTable table = MakeNoteTable({NoteRow(1.00000000002, 1, "_a"), NoteRow(1.00000000001, 1, "_b"),
                                   NoteRow(1e15, 1, "_c"), NoteRow(5, 1, "_d"), NoteRow(2.5e20, 1, "_e"),
                                   NoteRow(-5, 1, "_f"), NoteRow(5, -1, "_g"), TempoRow(5, 90)});
  SortNoteTable(table);
  EXPECT_EQ(CellColumn(table, 3), (Row{"_f", "_a", "_b", "", "_g", "_d", "_c", "_e"}));
}

// Tracks whose rows come mostly in time order, one after the other, as
// CollectNoteRows gives them: whole numbers are merged as they are, and the
// same rows shifted by half a ms (no longer whole) go through the number
// keys; both orders are the stable one by start, tempo first, then length.
TEST(SortNoteTable, TracksOfWholeNumbersSortAsTheirKeysDo) {
  std::vector<TableRow> rows;
  Row texts;  // the action cell of each row
  std::vector<std::tuple<double, bool, double, size_t>> expected;  // start, not tempo, length, index
  for (int track = 0; track < 5; ++track) {
    for (int i = 0; i < 30; ++i) {
      const double start = (i * 7 + track * 3) % 50 / 2;  // runs broken now and then, equal starts
      const bool tempo = (i + track) % 11 == 0;
      const double length = (i * 5 + track) % 4 - 1;  // -1 to 2
      const std::string action = "_" + std::to_string(rows.size());
      rows.push_back(tempo ? TempoRow(start, 120) : NoteRow(start, length, action));
      texts.push_back(tempo ? "" : action);
      expected.emplace_back(start, !tempo, tempo ? 0 : length, rows.size() - 1);
    }
  }
  std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
           std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
  });
  NoteTable whole = MakeNoteTable(rows);
  NoteTable shifted = whole;
  for (tonkari::NoteRow& row : shifted.rows) row.start += 0.5;
  SortNoteTable(whole);
  SortNoteTable(shifted);
  Row actions;
  std::vector<double> starts;
  for (const auto& [start, note, length, index] : expected) {
    actions.push_back(texts[index]);
    starts.push_back(start);
  }
  EXPECT_EQ(CellColumn(whole, 3), actions);
  EXPECT_EQ(CellColumn(shifted, 3), actions);
  for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(whole.rows[i].start, starts[i]) << i;
}

}  // namespace
}  // namespace tonkari::testing
