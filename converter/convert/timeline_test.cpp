#include "convert/timeline.h"

#include <gtest/gtest.h>

#include "app/model_fixture.h"
#include "convert/note_table_rows.h"
#include "core/numbers.h"

namespace tonkari::testing {
namespace {

using Strings = std::vector<std::string>;

class PrepareTimelineTest : public ModelTest {
 protected:
  void prepare(const std::vector<NoteTableRow>& rows, const std::string& division = "3.0") {
    FillNoteTable(form->list2, rows);
    form->txtduree.caption = division;
    form->txtlose.caption = "5";  // from an earlier conversion
    form->PrepareTimeline();
  }
  Strings column(int c) const { return ColumnOf(form->list2, c); }
};

TEST_F(PrepareTimelineTest, DividesAndTruncatesEveryValueButRowOne) {
  // Row 1 is never touched, even off 0; the end is divided by itself.
  prepare({TempoRow("30", "120"), NoteRow(300, 100), TempoRow("100", "120"), NoteRow(310, 8)});
  EXPECT_EQ(column(2), (Strings{"30", " 100", " 33", " 103"}));
  EXPECT_EQ(column(3), (Strings{"", " 33", "", " 2"}));
  EXPECT_EQ(column(6), (Strings{"", " 133", "", " 106"}));
  EXPECT_EQ(form->txtlose.caption, "0");
}

TEST_F(PrepareTimelineTest, FractionalDivisor) {
  prepare({TempoRow("0", "120"), NoteRow(0, 10)}, "1.5");
  EXPECT_EQ(form->list2.cell(2, 3), " 6");
}

TEST_F(PrepareTimelineTest, LostNotesAreRemovedAndCounted) {
  // Two lost notes in a row: the place is examined again after a removal.
  prepare({TempoRow("0", "120"), NoteRow(0, 2), NoteRow(0, 1), NoteRow(3, 30), NoteRow(9, 2), TempoRow("9", "0")});
  EXPECT_EQ(column(1), (Strings{"T", "N", "T"}));
  EXPECT_EQ(column(3), (Strings{"", " 10", ""}));
  EXPECT_EQ(form->txtlose.caption, "3");
}

TEST_F(PrepareTimelineTest, TempoRowsRescaleTheRowsBelow) {
  struct Case {
    const char* what;
    std::string opening, later;
    Strings lengths;  // of the note above and the note below the later tempo row
    Strings starts;
  };
  const std::vector<Case> cases = {
      // Truncated after each pass: truncate(3 / 0.4) = 7, not truncate(10 / 1.2) = 8.
      {"150 then 60", "150", "60", {" 3", " 7"}, {" 10", " 25"}},
      {"halved", "120", "60", {" 3", " 6"}, {" 10", " 20"}},
      // Later rows may start before earlier ones; the order is kept.
      {"doubled", "120", "240", {" 3", " 1"}, {" 10", " 5"}},
      {"half a bpm rounds to even", "120", "120.5", {" 3", " 3"}, {" 10", " 10"}},
  };
  for (const Case& c : cases) {
    prepare({TempoRow("0", c.opening), NoteRow(30, 10), TempoRow("30", c.later), NoteRow(30, 10)});
    EXPECT_EQ((Strings{std::string(form->list2.cell(2, 3)), std::string(form->list2.cell(4, 3))}), c.lengths) << c.what;
    EXPECT_EQ((Strings{std::string(form->list2.cell(2, 2)), std::string(form->list2.cell(4, 2))}), c.starts) << c.what;
    // A tempo row's position is divided, never rescaled.
    EXPECT_EQ(form->list2.cell(3, 2), " 10") << c.what;
  }
}

TEST_F(PrepareTimelineTest, OnlyExactZeroLengthsAreLost) {
  prepare({TempoRow("0", "120"), NoteRow(30, -9), {"X", "30", "0", "", "", "30"}});
  EXPECT_EQ(column(3), (Strings{"", "-3", " 0"}));  // negative note and non-note rows stay
  EXPECT_EQ(form->txtlose.caption, "0");
}

TEST_F(PrepareTimelineTest, LastStepIsPredictedBeforeTheTableChanges) {
  const std::vector<std::vector<NoteTableRow>> tables = {
      {TempoRow("0", "120"), NoteRow(0, 300), NoteRow(30, 900)},
      {TempoRow("0", "120"), NoteRow(0, 300), NoteRow(600, 2)},  // the last row is lost
      {TempoRow("0", "150"), NoteRow(0, 300), TempoRow("400", "60"), NoteRow(400, 99)},
      {TempoRow("0", "120"), NoteRow(0, 30), TempoRow("3000", "120")},
      {NoteRow(0, 2)},
  };
  for (const auto& table : tables) {
    FillNoteTable(form->list2, table);
    const double predicted = LastStepAfterTimeline(form->list2, 3.0);
    form->txtduree.caption = "3.0";
    form->PrepareTimeline();
    double actual = 0;
    if (const int last = form->list2.count(); last > 0) {
      actual = RoundHalfEven(LeadingNumber(form->list2.cell(last, form->list2.cell(last, 1) == "T" ? 2 : 6)));
    }
    EXPECT_EQ(predicted, actual) << table.size() << " rows";
  }
}

}  // namespace
}  // namespace tonkari::testing
