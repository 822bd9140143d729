/*
 * Checks the walk that turns prepared note rows into one name per step. The convert helper fills
 * list2, selects a mode, sets the octave shift and runs ConvertData, then returns the names from
 * listnotes. The tests compare these sequences, and some also look at list4, the messages or the
 * progress bar. In a step the walk ages and ends notes, then writes a name, then enters new notes,
 * so a note starting at t is first heard at t + 1.
 */
#include <gtest/gtest.h>

#include "app/model_fixture.h"
#include "convert/note_table_rows.h"

namespace tonkari::testing {
namespace {

using Strings = std::vector<std::string>;

// Rows as PrepareTimeline leaves them: positions and lengths in steps.
const NoteTableRow kOpening = TempoRow("0", "120");
// Both end at 6, and "Fin" of the last row sets the number of steps, so a run ending with either
// writes six names.
const NoteTableRow A = NoteRow(0, 6, "_c");
const NoteTableRow B = NoteRow(0, 6, "_e");

class ConvertDataTest : public ModelTest {
 protected:
  // With the default shift of 2, a note of octave 3 comes out as octave 5.
  Strings convert(const std::vector<NoteTableRow>& rows, Control* mode, const std::string& octaves = "2") {
    FillNoteTable(form->list2, rows);
    form->selectOption(*mode);
    form->txtoct.caption = octaves;
    form->ConvertData();
    // Each step is one row of duration 1; merging is left to OptimizeData.
    EXPECT_EQ(ColumnOf(form->listnotes, 2), Strings(static_cast<size_t>(form->listnotes.count()), "1"));
    return ColumnOf(form->listnotes, 1);
  }
};

TEST_F(ConvertDataTest, ModesOnTwoNotesStartingTogether) {
  struct Case {
    Control* mode;
    Strings steps;
  };
  // With two notes the counters go 1.5, 3, 4.5, 6, 7.5. A counter equal to the length of 6 does
  // not end the note, so both sound for four steps and end at the fifth. opt4 has no check of its
  // own in the walk: it is what remains when the other three are off, and takes the last active
  // note.
  const std::vector<Case> cases = {
      {&form->opt1, {"_c5", "_e5", "_c5", "_e5", "pause", "pause"}},
      {&form->opt3, {"_c5", "_c5", "_c5", "_c5", "pause", "pause"}},
      {&form->opt4, {"_e5", "_e5", "_e5", "_e5", "pause", "pause"}},
      {&form->opt2, {"_dd5", "_dd5", "_dd5", "_dd5", "pause", "pause"}},
  };
  for (const Case& c : cases) EXPECT_EQ(convert({kOpening, A, B}, c.mode), c.steps) << c.mode->caption;
}

TEST_F(ConvertDataTest, LoneNotesAndTheAgeingRule) {
  struct Case {
    const char* what;
    std::vector<NoteTableRow> rows;
    Strings steps;
  };
  // A lone note ages by 2 a step: length 4 survives counters 2 and 4 and ends at 6, while length 1
  // ends at its first ageing, before a name is written. Three notes age by 1.33333333333333, and
  // 3.99999999999999 passes 3 at the third step.
  const std::vector<Case> cases = {
      {"length 4 sounds 2 steps", {kOpening, NoteRow(0, 4)}, {"_c5", "_c5", "pause", "pause"}},
      {"length 1 never sounds", {kOpening, NoteRow(0, 1)}, {"pause"}},
      {"three notes of length 3 sound 2 steps",
       {kOpening, NoteRow(0, 3, "_c"), NoteRow(0, 3, "_d"), NoteRow(0, 3, "_e")},
       {"_c5", "_d5", "pause"}},
      {"late start begins with pauses", {kOpening, NoteRow(2, 2)}, {"pause", "pause", "_c5", "pause"}},
      {"the last row's end cuts longer notes", {kOpening, NoteRow(0, 40), NoteRow(0, 3, "_d")}, {"_c5", "_d5", "_c5"}},
      {"a tempo row as last row gives the last step", {kOpening, NoteRow(0, 40), TempoRow("2", "90")}, {"_c5", "_c5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(convert(c.rows, &form->opt1), c.steps) << c.what;
}

TEST_F(ConvertDataTest, CountersAreRoundedTo15DigitsAfterEveryUpdate) {
  // m = 2, 6, 6, 6: the length-5 note's counter reaches 5.00000000000001 at the
  // fourth ageing and the note ends (without the rounding it would be 5 and stay).
  std::vector<NoteTableRow> rows = {kOpening, NoteRow(0, 1, "_a"), NoteRow(0, 5, "_c")};
  for (int i = 0; i < 5; ++i) rows.push_back(NoteRow(1, 50, "_e"));
  // The tempo row makes 4 the last step; otherwise the length-50 notes would carry the walk on to
  // 51.
  rows.push_back(TempoRow("4", "120"));
  EXPECT_EQ(convert(rows, &form->opt3), (Strings{"_c5", "_c5", "_c5", "_e5"}));
  // list4 keeps the notes still sounding, with their counters.
  EXPECT_EQ(ColumnOf(form->list4, 1), (Strings{"4", "5", "6", "7", "8"}));
  // The five notes enter at step 1 and age three times with m = 6. At step 4 the ending note still
  // counts in m, as m is taken before removals.
  EXPECT_EQ(ColumnOf(form->list4, 2), Strings(5, "3.50000000000001"));
}

TEST_F(ConvertDataTest, AlternationPointerWrapsWhenNotesEnd) {
  // A, B and C take turns; A ends before the third emission, k = 3 wraps to 1
  // and B plays again, so C loses its turn.
  const std::vector<NoteTableRow> rows = {kOpening, NoteRow(0, 3, "_c"), NoteRow(0, 10, "_e"),
                                          NoteRow(0, 10, "_g"), TempoRow("4", "120")};
  // The first note's counter reaches 3.99999999999999 at the third ageing, over its length of 3.
  // Two notes are left, so a turn of 3 is out of range and goes back to 1.
  EXPECT_EQ(convert(rows, &form->opt1), (Strings{"_c5", "_e5", "_e5", "_g5"}));
}

TEST_F(ConvertDataTest, StartSearchNeverGoesBack) {
  // After a tempo change a row may start before the current step: the
  // search stops there for good and no later row is entered.
  const std::vector<NoteTableRow> rows = {kOpening, NoteRow(1, 4, "_c"), NoteRow(0, 4, "_d"),
                                          NoteRow(3, 4, "_e"), TempoRow("6", "120")};
  // Row 3 starts at 0 but is reached at step 1, so it never matches, and it blocks row 4 as well.
  EXPECT_EQ(convert(rows, &form->opt1), (Strings{"pause", "_c5", "_c5", "pause", "pause", "pause"}));
}

TEST_F(ConvertDataTest, OctaveShiftWithoutRangeCheck) {
  // The name is the action text joined to the shifted octave, so negative, fractional and
  // two-digit octaves pass through in this mode.
  EXPECT_EQ(convert({kOpening, NoteRow(0, 4, "_c", "0")}, &form->opt1, "-1").front(), "_c-1");
  EXPECT_EQ(convert({kOpening, NoteRow(0, 4, "_cd", "3")}, &form->opt4, "2.5").front(), "_cd5.5");
  EXPECT_EQ(convert({kOpening, NoteRow(0, 4, "_a", "8")}, &form->opt1).front(), "_a10");
}

TEST_F(ConvertDataTest, AverageFrequency) {
  struct Case {
    const char* what;
    std::vector<NoteTableRow> notes;  // all start at 0 with length 4
    std::string name;
  };
  const std::vector<Case> cases = {
      {"a lone note comes out one step higher", {NoteRow(0, 4, "_c")}, "_cd5"},
      {"_c and _e average 1252", {NoteRow(0, 4, "_c"), NoteRow(0, 4, "_e")}, "_dd5"},
      {"_c and _g average 1384", {NoteRow(0, 4, "_c"), NoteRow(0, 4, "_g")}, "_e5"},
      {"_e of octave 1 is 349 Hz", {NoteRow(0, 4, "_e", "1")}, "_f3"},
      {"flat token", {NoteRow(0, 4, "_eb", "1")}, "_e3"},
      {"an unknown letter keeps the semitone", {NoteRow(0, 4, "_g"), NoteRow(0, 4, "_x")}, "_gd5"},
      {"nothing above the average gives the top name", {NoteRow(0, 4, "_ad", "7")}, "_b9"},
  };
  for (const Case& c : cases) {
    std::vector<NoteTableRow> rows = {kOpening};
    rows.insert(rows.end(), c.notes.begin(), c.notes.end());
    // The first step is enough: with length 4 and a first counter of at most 2, all notes of a
    // case still sound.
    EXPECT_EQ(convert(rows, &form->opt2).front(), c.name) << c.what;
  }
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(ConvertDataTest, AverageFrequencyStopsOnNotesOutsideTheTable) {
  const std::vector<std::pair<const char*, NoteTableRow>> cases = {
      {"octave 10", NoteRow(2, 4, "_c", "8")},
      {"negative octave", NoteRow(2, 4, "_c", "-3")},
      {"_b of octave 9 has no entry", NoteRow(2, 4, "_b", "7")},
      {"octave beyond 16 bits", NoteRow(2, 4, "_c", "99999")},
  };
  for (const auto& [what, note] : cases) {
    // The length-2 note survives counter 2 and ends at 4, which gives one name and one pause. The
    // tempo row would allow nine steps, so a result of two shows the early stop.
    host->messages.clear();
    // The note sounds from step 3: steps 1 and 2 are written, then the run ends.
    const Strings steps = convert({kOpening, NoteRow(0, 2, "_c"), note, TempoRow("9", "120")}, &form->opt2);
    EXPECT_EQ(steps, (Strings{"_cd5", "pause"})) << what;
    ASSERT_EQ(host->messages.size(), 1u) << what;
    EXPECT_EQ(host->messages[0].text, "Error, one octave is too long, you must specified correctly parameter!");
    EXPECT_EQ(host->messages[0].icon, Icon::Stop);
    EXPECT_EQ(host->messages[0].title, "Tonkari MIDI Converter");
    EXPECT_TRUE(form->progressBar.visible) << "the progress display is left as it is";
  }
}

// ConvertData clears listnotes before it checks for rows, so the old entry goes, and it returns
// before the progress display starts.
TEST_F(ConvertDataTest, EmptyTableDoesNotStart) {
  form->listnotes.append("old");
  EXPECT_TRUE(convert({}, &form->opt1).empty());
  EXPECT_FALSE(form->progressBar.visible);
}

}  // namespace
}  // namespace tonkari::testing
