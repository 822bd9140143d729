#include "engine/timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "testing/note_table_rows.h"

namespace tonkari::testing {
namespace {

using Values = std::vector<double>;

Values Starts(const NoteTable& table) {
  Values starts;
  for (const tonkari::NoteRow& row : table.rows) starts.push_back(row.start);
  return starts;
}

// Lengths and ends of the note rows (tempo rows have neither).
Values NoteLengths(const NoteTable& table) {
  Values lengths;
  for (const tonkari::NoteRow& row : table.rows) {
    if (row.isNote()) lengths.push_back(row.length);
  }
  return lengths;
}

Values NoteEnds(const NoteTable& table) {
  Values ends;
  for (const tonkari::NoteRow& row : table.rows) {
    if (row.isNote()) ends.push_back(row.end);
  }
  return ends;
}

TEST(PrepareTimeline, DividesAndTruncatesEveryValueButRowOne) {
  // Row 1 is never touched, even off 0; the end is divided by itself.
  NoteTable table = MakeNoteTable({TempoRow(30, 120), NoteRow(300, 100), TempoRow(100, 120), NoteRow(310, 8)});
  EXPECT_EQ(PrepareTimeline(table, 3.0), 0);
  EXPECT_EQ(Starts(table), (Values{30, 100, 33, 103}));
  EXPECT_EQ(NoteLengths(table), (Values{33, 2}));
  EXPECT_EQ(NoteEnds(table), (Values{133, 106}));
}

TEST(PrepareTimeline, FractionalDivisor) {
  NoteTable table = MakeNoteTable({TempoRow(0, 120), NoteRow(0, 10)});
  PrepareTimeline(table, 1.5);
  EXPECT_EQ(NoteLengths(table), (Values{6}));
}

TEST(PrepareTimeline, LostNotesAreRemovedAndCounted) {
  // Two lost notes in a row: the place is examined again after a removal.
  NoteTable table =
      MakeNoteTable({TempoRow(0, 120), NoteRow(0, 2), NoteRow(0, 1), NoteRow(3, 30), NoteRow(9, 2), TempoRow(9, 0)});
  EXPECT_EQ(PrepareTimeline(table, 3.0), 3);
  EXPECT_EQ(CellColumn(table, 0), (std::vector<std::string>{"T", "N", "T"}));
  EXPECT_EQ(NoteLengths(table), (Values{10}));
}

TEST(PrepareTimeline, TempoRowsRescaleTheRowsBelow) {
  struct Case {
    const char* what;
    double opening, later;
    Values lengths;  // of the note above and the note below the later tempo row
    Values starts;
  };
  const std::vector<Case> cases = {
      // Truncated after each pass: truncate(3 / 0.4) = 7, not truncate(10 / 1.2) = 8.
      {"150 then 60", 150, 60, {3, 7}, {10, 25}},
      {"halved", 120, 60, {3, 6}, {10, 20}},
      // Later rows may start before earlier ones; the order is kept.
      {"doubled", 120, 240, {3, 1}, {10, 5}},
      {"half a bpm rounds to even", 120, 120.5, {3, 3}, {10, 10}},
  };
  for (const Case& c : cases) {
    NoteTable table = MakeNoteTable({TempoRow(0, c.opening), NoteRow(30, 10), TempoRow(30, c.later), NoteRow(30, 10)});
    PrepareTimeline(table, 3.0);
    EXPECT_EQ(NoteLengths(table), c.lengths) << c.what;
    // A tempo row's position is divided, never rescaled.
    EXPECT_EQ(Starts(table), (Values{0, c.starts[0], 10, c.starts[1]})) << c.what;
  }
}

TEST(PrepareTimeline, OnlyExactZeroLengthsAreLost) {
  // A negative note stays; a tempo row is never lost, though it has no length.
  NoteTable table = MakeNoteTable({TempoRow(0, 120), NoteRow(30, -9), TempoRow(30, 120)});
  EXPECT_EQ(PrepareTimeline(table, 3.0), 0);
  EXPECT_EQ(CellColumn(table, 0), (std::vector<std::string>{"T", "N", "T"}));
  EXPECT_EQ(NoteLengths(table), (Values{-3}));
}

TEST(PrepareTimeline, LastStepIsPredictedBeforeTheTableChanges) {
  struct Case {
    std::vector<TableRow> rows;
    double last;
  };
  const std::vector<Case> cases = {
      {{TempoRow(0, 120), NoteRow(0, 300), NoteRow(30, 900)}, 310},
      {{TempoRow(0, 120), NoteRow(0, 300), NoteRow(600, 2)}, 100},  // the last row is lost
      {{TempoRow(0, 150), NoteRow(0, 300), TempoRow(400, 60), NoteRow(400, 99)}, 415},
      {{TempoRow(0, 120), NoteRow(0, 30), TempoRow(3000, 120)}, 1000},
      {{NoteRow(0, 2)}, 2},
      {{NoteRow(0, 0)}, 0},  // row 1 is lost too: nothing is left
  };
  for (const Case& c : cases) {
    NoteTable table = MakeNoteTable(c.rows);
    EXPECT_EQ(LastStepAfterTimeline(table, 3.0), c.last) << c.rows.size() << " rows";
    PrepareTimeline(table, 3.0);
    EXPECT_EQ(table.empty() ? 0 : LastStep(table), c.last) << c.rows.size() << " rows";
  }
}

TEST(TonkariTempo, IsRoundedDown) {
  const struct {
    double midi, division, tonkari;
  } cases[] = {{120, 3, 120}, {120, 1.5, 240}, {125, 4, 93}, {90, 4, 67}};
  for (const auto& c : cases) EXPECT_EQ(TonkariTempo(c.midi, c.division), c.tonkari) << c.midi << " / " << c.division;
}

TEST(CheckDivision, RefusesWhatIsNotAboveZero) {
  for (double division : {0.0, -3.0, -0.0, std::nan("")}) {
    const std::optional<Error> refusal = CheckDivision(division);
    ASSERT_TRUE(refusal) << division;
    EXPECT_EQ(refusal->message, "The division of duration must be a number greater than 0.");
  }
  for (double division : {3.0, 1.5, 0.0000001}) EXPECT_FALSE(CheckDivision(division)) << division;
}

TEST(CheckNoteTable, RefusesWhatCannotBeConverted) {
  const std::string noData = "The chosen tracks hold no note and no tempo: there is nothing to convert.";
  const std::string tempo =
      "A tempo of the chosen tracks is 0 or lies outside -32768 to 32767 beats per minute: it cannot be converted.";
  const std::string tooLong =
      "The song is longer than a channel can hold (8352525 steps) at this division of duration: "
      "choose a larger division.";
  const TableRow opening = TempoRow(0, 120);
  const TableRow note = NoteRow(0, 600, "_c", 4);
  struct Case {
    const char* what;
    std::vector<TableRow> rows;
    double division;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no note or tempo", {}, 3.0, noData},
      {"opening tempo rounding to 0", {TempoRow(0, 0.4), note}, 3.0, tempo},
      {"later tempo 0", {opening, note, TempoRow(600, 0)}, 3.0, tempo},
      {"tempo above 16 bits", {opening, note, TempoRow(600, 32768)}, 3.0, tempo},
      {"tempo below 16 bits", {opening, note, TempoRow(600, -32769)}, 3.0, tempo},
      {"first note of octave 0 read as the tempo", {NoteRow(0, 600, "_c", 0)}, 3.0, tempo},
      {"more steps than a counter holds", {opening, note}, 0.0000001, tooLong},
      // 25057578 ms at the division 3.0: one step more than a channel holds.
      {"one step more than a channel holds", {opening, note, NoteRow(25057000, 578, "_d", 4)}, 3.0, tooLong},
      {"a silence of sixteen days", {opening, note, NoteRow(1398101828, 500, "_d", 4)}, 3.0, tooLong},
  };
  for (const Case& c : cases) {
    const std::optional<Error> refusal = CheckNoteTable(MakeNoteTable(c.rows), c.division);
    ASSERT_TRUE(refusal) << c.what;
    EXPECT_EQ(refusal->message, c.message) << c.what;
  }
}

TEST(CheckNoteTable, AcceptsTheLimits) {
  const struct {
    const char* what;
    std::vector<TableRow> rows;
  } cases[] = {
      {"as many steps as a channel holds", {TempoRow(0, 120), NoteRow(0, 600), NoteRow(25057000, 575)}},
      {"the 16-bit tempos", {TempoRow(0, 32767), NoteRow(0, 600), TempoRow(600, -32768)}},
      {"a note row 1 of octave 3 as the tempo", {NoteRow(0, 600)}},
      {"a lost last note", {TempoRow(0, 120), NoteRow(0, 600), NoteRow(25057000, 2)}},
  };
  for (const auto& c : cases) {
    const std::optional<Error> refusal = CheckNoteTable(MakeNoteTable(c.rows), 3.0);
    EXPECT_FALSE(refusal) << c.what << ": " << refusal->message;
  }
}

TEST(CheckNoteTable, RefusesMoreNotesAtOnceThanMidiTellsApart) {
  // `held` notes overlap in the middle of the song; a note ending where the
  // next starts does not overlap it.
  const auto song = [](int held) {
    std::vector<TableRow> rows = {TempoRow(0, 120)};
    for (int i = 0; i < 3000; ++i) rows.push_back(NoteRow(10 * i, 10));  // one after the other
    for (int i = 0; i < held; ++i) rows.push_back(NoteRow(5000 + i, 10000));
    return MakeNoteTable(rows);
  };
  EXPECT_FALSE(CheckNoteTable(song(kMostSoundingNotes - 1), 3.0));  // with the running note: 2048 at once
  const std::optional<Error> refusal = CheckNoteTable(song(kMostSoundingNotes), 3.0);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, "More than 2048 notes sound at once at 7047 ms of the song: it cannot be converted.");
}

}  // namespace
}  // namespace tonkari::testing
