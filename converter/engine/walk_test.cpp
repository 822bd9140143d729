#include "engine/walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "engine/ageing.h"
#include "testing/note_table_rows.h"

namespace tonkari::testing {
namespace {

using Strings = std::vector<std::string>;

// Rows as the timeline preparation leaves them: positions and lengths in steps.
const TableRow kOpening = TempoRow(0, 120);
const TableRow A = NoteRow(0, 6, "_c");
const TableRow B = NoteRow(0, 6, "_e");

WalkResult WalkOver(const std::vector<TableRow>& rows, PolyMode mode, double addOctaves = 2) {
  return Walk(MakeNoteTable(rows), mode, addOctaves);
}

Strings Names(const StepRuns& runs) {
  const StepTable steps = StepsOfPairs(runs.names, runs.pairs);
  Strings names;
  for (size_t i = 0; i < steps.size(); ++i) names.emplace_back(steps.name(i));
  return names;
}

// The step names of a walk that must not stop.
Strings StepsOf(const std::vector<TableRow>& rows, PolyMode mode, double addOctaves = 2) {
  const WalkResult walk = WalkOver(rows, mode, addOctaves);
  EXPECT_FALSE(walk.stop) << walk.stop->message;
  return Names(walk.steps);
}

TEST(Walk, ModesOnTwoNotesStartingTogether) {
  struct Case {
    const char* mode_name;
    PolyMode mode;
    Strings steps;
  };
  const std::vector<Case> cases = {
      {"Alternation", PolyMode::kAlternation, {"_c5", "_e5", "_c5", "_e5", "pause", "pause"}},
      {"first note", PolyMode::kFirstNote, {"_c5", "_c5", "_c5", "_c5", "pause", "pause"}},
      {"Last note", PolyMode::kLastNote, {"_e5", "_e5", "_e5", "_e5", "pause", "pause"}},
      {"Average frequency", PolyMode::kAverageFrequency, {"_dd5", "_dd5", "_dd5", "_dd5", "pause", "pause"}},
  };
  for (const Case& c : cases) EXPECT_EQ(StepsOf({kOpening, A, B}, c.mode), c.steps) << c.mode_name;
}

TEST(Walk, HeardNotesByMode) {
  // Rows: 0 the tempo; 1 A and 2 B, both 0..6; 3 C, 1..3, which ends before
  // its turn comes in Alternation; 4 D, 7..11, alone.
  const TableRow C = NoteRow(1, 2, "_g");
  const TableRow D = NoteRow(7, 4, "_b");
  using Heard = std::vector<bool>;
  const struct {
    const char* what;
    PolyMode mode;
    Heard heard;
  } cases[] = {
      {"Alternation: a note is heard once it had its turn", PolyMode::kAlternation, {false, true, true, false, true}},
      {"first note: the note that started first", PolyMode::kFirstNote, {false, true, false, false, true}},
      {"Last note: the note that started last", PolyMode::kLastNote, {false, false, true, true, true}},
      // A and B average to d#, which is neither; with C the average is e, B's
      // own pitch; D alone plays the semitone above it, as this mode does.
      {"Average frequency: a note whose pitch (or the semitone above) is played", PolyMode::kAverageFrequency,
       {false, false, true, false, true}},
  };
  for (const auto& c : cases) EXPECT_EQ(WalkOver({kOpening, A, B, C, D}, c.mode).heard, c.heard) << c.what;
}

// A caller that needs no more stops the walk early: past a number of runs
// of one name, or when a note ends unheard and it asks to stop.
TEST(Walk, StopsEarlyWhenTheCallerNeedsNoMore) {
  // Alternation: C (row 3, steps 1..3) ends before its turn comes.
  const NoteTable table = MakeNoteTable({kOpening, A, B, NoteRow(1, 2, "_g")});
  WalkOptions options;
  const WalkResult whole = Walk(table, PolyMode::kAlternation, options);
  EXPECT_FALSE(whole.stoppedEarly);
  EXPECT_EQ(Names(whole.steps), (Strings{"_c5", "_e5", "_c5"}));

  options.mostRuns = 1;
  const WalkResult runs = Walk(table, PolyMode::kAlternation, options);
  EXPECT_TRUE(runs.stoppedEarly);
  EXPECT_EQ(Names(runs.steps), (Strings{"_c5", "_e5"}));  // the second run stops it

  options.mostRuns = std::numeric_limits<size_t>::max();
  std::vector<size_t> ended;
  options.unheardEnd = [&](size_t row) {
    ended.push_back(row);
    return false;
  };
  const WalkResult unheard = Walk(table, PolyMode::kAlternation, options);
  EXPECT_TRUE(unheard.stoppedEarly);
  EXPECT_EQ(ended, std::vector<size_t>{3});
  EXPECT_EQ(Names(unheard.steps), (Strings{"_c5", "_e5"}));
}

TEST(Walk, LoneNotesAndTheAgeingRule) {
  struct Case {
    const char* what;
    std::vector<TableRow> rows;
    Strings steps;
  };
  const std::vector<Case> cases = {
      {"length 4 sounds 2 steps", {kOpening, NoteRow(0, 4)}, {"_c5", "_c5", "pause", "pause"}},
      {"length 1 never sounds", {kOpening, NoteRow(0, 1)}, {"pause"}},
      {"three notes of length 3 sound 2 steps",
       {kOpening, NoteRow(0, 3, "_c"), NoteRow(0, 3, "_d"), NoteRow(0, 3, "_e")},
       {"_c5", "_d5", "pause"}},
      {"late start begins with pauses", {kOpening, NoteRow(2, 2)}, {"pause", "pause", "_c5", "pause"}},
      {"the last row's end cuts longer notes", {kOpening, NoteRow(0, 40), NoteRow(0, 3, "_d")}, {"_c5", "_d5", "_c5"}},
      {"a tempo row as last row gives the last step", {kOpening, NoteRow(0, 40), TempoRow(2, 90)}, {"_c5", "_c5"}},
      {"a negative last step gives no step", {kOpening, NoteRow(0, -5)}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(StepsOf(c.rows, PolyMode::kAlternation), c.steps) << c.what;
}

TEST(Walk, CountersAreRoundedTo15DigitsAfterEveryUpdate) {
  // m = 2, 6, 6, 6: the length-5 note's counter reaches 5.00000000000001 at the
  // fourth ageing and the note ends (without the rounding it would be 5 and stay).
  std::vector<TableRow> rows = {kOpening, NoteRow(0, 1, "_a"), NoteRow(0, 5, "_c")};
  for (int i = 0; i < 5; ++i) rows.push_back(NoteRow(1, 50, "_e"));
  rows.push_back(TempoRow(4, 120));
  const WalkResult walk = WalkOver(rows, PolyMode::kFirstNote);
  EXPECT_EQ(Names(walk.steps), (Strings{"_c5", "_c5", "_c5", "_e5"}));
  // The notes still sounding at the end, in the order they entered, with their counters.
  std::vector<size_t> sounding;
  Strings counters;
  for (const ActiveNote& note : walk.sounding) {
    sounding.push_back(note.row);
    counters.push_back(PlainDecimal(note.counter));
  }
  EXPECT_EQ(sounding, (std::vector<size_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(counters, Strings(5, "3.50000000000001"));
}

TEST(Walk, AlternationPointerWrapsWhenNotesEnd) {
  // A, B and C take turns; A ends before the third emission, k = 3 wraps to 1
  // and B plays again, so C loses its turn.
  const std::vector<TableRow> rows = {kOpening, NoteRow(0, 3, "_c"), NoteRow(0, 10, "_e"), NoteRow(0, 10, "_g"),
                                      TempoRow(4, 120)};
  EXPECT_EQ(StepsOf(rows, PolyMode::kAlternation), (Strings{"_c5", "_e5", "_e5", "_g5"}));
}

TEST(Walk, StartSearchNeverGoesBack) {
  // After a tempo change a row may start before the current step: the
  // search stops there for good and no later row is entered.
  const std::vector<TableRow> rows = {kOpening, NoteRow(1, 4, "_c"), NoteRow(0, 4, "_d"), NoteRow(3, 4, "_e"),
                                      TempoRow(6, 120)};
  EXPECT_EQ(StepsOf(rows, PolyMode::kAlternation), (Strings{"pause", "_c5", "_c5", "pause", "pause", "pause"}));
}

TEST(Walk, OctaveShiftWithoutRangeCheck) {
  EXPECT_EQ(StepsOf({kOpening, NoteRow(0, 4, "_c", 0)}, PolyMode::kAlternation, -1).front(), "_c-1");
  EXPECT_EQ(StepsOf({kOpening, NoteRow(0, 4, "_cd", 3)}, PolyMode::kLastNote, 2.5).front(), "_cd5.5");
  EXPECT_EQ(StepsOf({kOpening, NoteRow(0, 4, "_a", 8)}, PolyMode::kAlternation).front(), "_a10");
}

TEST(Walk, AverageFrequency) {
  struct Case {
    const char* what;
    std::vector<TableRow> notes;  // all start at 0 with length 4
    std::string name;
  };
  const std::vector<Case> cases = {
      {"a lone note comes out one step higher", {NoteRow(0, 4, "_c")}, "_cd5"},
      {"_c and _e average 1252", {NoteRow(0, 4, "_c"), NoteRow(0, 4, "_e")}, "_dd5"},
      {"_c and _g average 1384", {NoteRow(0, 4, "_c"), NoteRow(0, 4, "_g")}, "_e5"},
      {"_e of octave 1 is 349 Hz", {NoteRow(0, 4, "_e", 1)}, "_f3"},
      {"flat token", {NoteRow(0, 4, "_eb", 1)}, "_e3"},
      {"an unknown letter keeps the semitone", {NoteRow(0, 4, "_g"), NoteRow(0, 4, "_x")}, "_gd5"},
      {"nothing above the average gives the top name", {NoteRow(0, 4, "_ad", 7)}, "_b9"},
  };
  for (const Case& c : cases) {
    std::vector<TableRow> rows = {kOpening};
    rows.insert(rows.end(), c.notes.begin(), c.notes.end());
    const Strings steps = StepsOf(rows, PolyMode::kAverageFrequency);
    ASSERT_FALSE(steps.empty()) << c.what;
    EXPECT_EQ(steps.front(), c.name) << c.what;
  }
}

// A note whose letter is unknown takes the semitone of the note before it,
// so "_x" sounding right after a "_c" (which outlasts it) is a second "_c": the walk that sums every
// note in order while it sounds, and the walk that keeps running sums of
// notes that stand alone, give the same steps and hear the same notes, as
// it comes, goes and comes again among notes that start and end.
TEST(Walk, AverageFrequencyWithANoteThatDependsOnTheOneBefore) {
  const auto rows = [](const char* token) {
    return std::vector<TableRow>{kOpening,
                                 NoteRow(0, 30, "_g"),
                                 NoteRow(0, 12, "_c"),
                                 NoteRow(4, 3, token),
                                 NoteRow(9, 20, "_e", 5),
                                 NoteRow(14, 5, "_c"),
                                 NoteRow(14, 2, token),
                                 NoteRow(22, 6, "_a", 3)};
  };
  const WalkResult dependent = WalkOver(rows("_x"), PolyMode::kAverageFrequency);
  const WalkResult alone = WalkOver(rows("_c"), PolyMode::kAverageFrequency);
  ASSERT_FALSE(dependent.stop);
  ASSERT_FALSE(alone.stop);
  const Strings names = Names(alone.steps);
  EXPECT_EQ(Names(dependent.steps), names);
  EXPECT_EQ(dependent.heard, alone.heard);
  EXPECT_GT(std::set<std::string>(names.begin(), names.end()).size(), 3u) << "the notes change the average";
}

TEST(Walk, AverageFrequencyStopsOnNotesOutsideTheTable) {
  const std::vector<std::pair<const char*, TableRow>> cases = {
      {"octave 10", NoteRow(2, 4, "_c", 8)},
      {"negative octave", NoteRow(2, 4, "_c", -3)},
      {"_b of octave 9 has no entry", NoteRow(2, 4, "_b", 7)},
      {"octave beyond 16 bits", NoteRow(2, 4, "_c", 99999)},
  };
  for (const auto& [what, note] : cases) {
    // The note sounds from step 3: steps 1 and 2 are written, then the walk stops.
    const WalkResult walk =
        WalkOver({kOpening, NoteRow(0, 2, "_c"), note, TempoRow(9, 120)}, PolyMode::kAverageFrequency);
    EXPECT_EQ(Names(walk.steps), (Strings{"_cd5", "pause"})) << what;
    ASSERT_TRUE(walk.stop) << what;
    EXPECT_EQ(walk.stop->message, "Error, one octave is too long, you must specified correctly parameter!");
  }
}

TEST(Walk, EmptyTableDoesNotStart) {
  const WalkResult walk = Walk(NoteTable{}, PolyMode::kAlternation, 2);
  EXPECT_TRUE(walk.steps.empty());
  EXPECT_TRUE(walk.sounding.empty());
  EXPECT_FALSE(walk.stop);
}

TEST(WalkLastStep, TakenFromTheLastRowOnly) {
  struct Case {
    const char* what;
    std::vector<TableRow> rows;
    std::optional<int> last;
  };
  const std::vector<Case> cases = {
      {"the end of a last note", {kOpening, NoteRow(0, 40), NoteRow(0, 3)}, 3},
      {"the position of a last tempo row", {kOpening, NoteRow(0, 40), TempoRow(2, 90)}, 2},
      {"rounded half to even", {kOpening, NoteRow(0, 2.5)}, 2},
      {"an empty table does not start", {}, std::nullopt},
      {"beyond 32 bits does not start", {kOpening, NoteRow(0, 3e9)}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WalkLastStep(MakeNoteTable(c.rows)), c.last) << c.what;
  EXPECT_TRUE(WalkOver({kOpening, NoteRow(0, 3e9)}, PolyMode::kAlternation).steps.empty());
}

// The walk as the rules state it, one counter a note, every counter aged
// and every note looked at at every step, and repeats separated (a `gap`
// above 0) once all steps are emitted: what the walk must give however it
// saves its work.
struct Reference {
  Strings steps;
  std::vector<bool> heard;
  std::vector<std::pair<size_t, double>> sounding;  // row and counter
  int repeats = 0;
};

Reference ReferenceWalk(const NoteTable& table, PolyMode mode, int arpeggioSteps, int gap) {
  constexpr double addOctaves = 2;
  constexpr size_t kNone = SIZE_MAX;
  struct Note {
    size_t row;
    double counter;
    int entered;
  };
  std::vector<size_t> rows;   // the row each step played, kNone for a pause
  std::vector<int> entered;   // the step that row entered at
  const bool whole = InfoOf(mode).ageing == Ageing::kOnePerStep;
  const auto pitch = [&](const Note& note) {
    return NotePitch(table.action(table.rows[note.row]), table.rows[note.row].octave, addOctaves);
  };
  Reference result;
  std::vector<Note> active;
  std::vector<size_t> previousSet, order;
  size_t k = 1, turn = 0, s = 0;
  int held = 0;
  const int last = WalkLastStep(table).value_or(-1);
  for (int t = 0; t <= last; ++t) {
    const int m = static_cast<int>(active.size());
    for (Note& note : active) note.counter = whole ? note.counter + 1 : AgeCounter(note.counter, m);
    std::erase_if(active, [&](const Note& note) { return RoundDown(table.rows[note.row].length) < note.counter; });
    if (t != 0) {
      std::vector<size_t> set;
      for (const Note& note : active) set.push_back(note.row);
      const Note* picked = nullptr;
      if (!active.empty()) {
        switch (mode) {
          case PolyMode::kAlternation:
            if (k > active.size()) k = 1;
            picked = &active[k++ - 1];
            break;
          case PolyMode::kFirstNote: picked = &active.front(); break;
          case PolyMode::kLastNote: picked = &active.back(); break;
          case PolyMode::kHighestNote:
          case PolyMode::kLowestNote:
            picked = &active.front();
            for (const Note& note : active) {
              const bool beyond = mode == PolyMode::kHighestNote ? pitch(note) > pitch(*picked)
                                                                 : pitch(note) < pitch(*picked);
              if (beyond) picked = &note;
            }
            break;
          case PolyMode::kArpeggio:
            if (set != previousSet) {
              order.clear();
              for (size_t i = 0; i < active.size(); ++i) order.push_back(i);
              std::stable_sort(order.begin(), order.end(),
                               [&](size_t a, size_t b) { return pitch(active[a]) > pitch(active[b]); });
              turn = 0;
              held = 0;
            }
            picked = &active[order[turn]];
            if (++held == arpeggioSteps) {
              held = 0;
              turn = (turn + 1) % order.size();
            }
            break;
          case PolyMode::kAverageFrequency: break;
        }
      }
      previousSet = set;
      if (picked == nullptr) {
        result.steps.emplace_back("pause");
        rows.push_back(kNone);
        entered.push_back(0);
      } else {
        const auto& row = table.rows[picked->row];
        result.steps.push_back(std::string(table.action(row)) + PlainDecimal(row.octave + addOctaves));
        rows.push_back(picked->row);
        entered.push_back(picked->entered);
      }
    }
    for (; s < table.size() && table.rows[s].start == t; ++s) {
      if (table.rows[s].isNote()) active.push_back({s, 0, t});
    }
  }
  // Step i (from 0) is step i + 1: a note first sounding there, after the
  // same name from another note.
  const Strings emitted = result.steps;
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i] == kNone || entered[i] != static_cast<int>(i) || rows[i - 1] == kNone || rows[i - 1] == rows[i] ||
        emitted[i - 1] != emitted[i]) {
      continue;
    }
    ++result.repeats;
    size_t run = 0;
    while (run < i && result.steps[i - 1 - run] == emitted[i]) ++run;
    for (size_t p = 0; gap > 0 && p < std::min<size_t>(gap, run - 1); ++p) {
      result.steps[i - 1 - p] = "pause";
      rows[i - 1 - p] = kNone;
    }
  }
  result.heard.assign(table.size(), false);
  for (size_t row : rows) {
    if (row != kNone) result.heard[row] = true;
  }
  for (const Note& note : active) result.sounding.push_back({note.row, note.counter});
  return result;
}

// Random listings of chords, short and long notes (some held for thousands
// of steps, so that many steps pass with nothing entering or ending),
// fractional lengths and repeated names: every mode that picks a note, with
// and without separated repeats, gives the reference's steps, heard notes,
// repeats and final counters.
// A random listing of up to 40 notes of four actions and two octaves,
// short and long ones, many starting together near the start.
NoteTable RandomTable(std::mt19937& random) {
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const char* actions[] = {"_c", "_cd", "_e", "_g"};
  std::vector<TableRow> notes;
  const int count = 1 + below(40);
  for (int i = 0; i < count; ++i) {
    const int start = below(i % 5 == 0 ? 40 : 400);
    const double length = below(4) == 0 ? 500 + below(3000) : 1 + below(30) + (below(3) == 0 ? 0.5 : 0);
    notes.push_back(NoteRow(start, length, actions[below(4)], below(2) + 2));
  }
  std::stable_sort(notes.begin(), notes.end(), [](const TableRow& a, const TableRow& b) {
    return a.row.start != b.row.start ? a.row.start < b.row.start : a.row.length < b.row.length;
  });
  std::vector<TableRow> rows = {kOpening};
  rows.insert(rows.end(), notes.begin(), notes.end());
  if (below(2) == 0) rows.push_back(TempoRow(1 + below(4000), 120));
  return MakeNoteTable(rows);
}

const PolyMode kNoteModes[] = {PolyMode::kAlternation, PolyMode::kFirstNote,  PolyMode::kLastNote,
                               PolyMode::kHighestNote, PolyMode::kLowestNote, PolyMode::kArpeggio};

TEST(Walk, SameAsTheReferenceWalkOnRandomListings) {
  std::mt19937 random(11);
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int listing = 0; listing < 300; ++listing) {
    const NoteTable table = RandomTable(random);
    for (PolyMode mode : kNoteModes) {
      WalkOptions options;
      options.arpeggioSteps = 1 + below(3);
      options.separateRepeats = below(2) == 0;
      options.repeatGapSteps = 1 + below(3);
      const Reference expected =
          ReferenceWalk(table, mode, options.arpeggioSteps, options.separateRepeats ? options.repeatGapSteps : 0);
      const WalkResult walk = Walk(table, mode, options);
      const std::string what = "listing " + std::to_string(listing) + ", " + std::string(InfoOf(mode).word) +
                               (options.separateRepeats ? ", separated" : "");
      ASSERT_EQ(Names(walk.steps), expected.steps) << what;
      EXPECT_EQ(walk.heard, expected.heard) << what;
      EXPECT_EQ(walk.repeats, expected.repeats) << what;
      std::vector<std::pair<size_t, double>> sounding;
      for (const ActiveNote& note : walk.sounding) sounding.push_back({note.row, note.counter});
      EXPECT_EQ(sounding, expected.sounding) << what;
    }
  }
}

// A walk limited to a number of runs or of names stops at the step that
// goes beyond it, with the steps of the whole walk up to there: the runs'
// limit keeps that step, the names' limit does not and gives its message.
TEST(Walk, StopsAtTheStepBeyondItsRunsOrNames) {
  std::mt19937 random(12);
  const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int listing = 0; listing < 200; ++listing) {
    const NoteTable table = RandomTable(random);
    for (PolyMode mode : kNoteModes) {
      WalkOptions options;
      options.arpeggioSteps = 1 + below(3);
      const Strings whole = Names(Walk(table, mode, options).steps);
      const std::string what = "listing " + std::to_string(listing) + ", " + std::string(InfoOf(mode).word);

      WalkOptions runs = options;
      runs.mostRuns = 1 + static_cast<size_t>(below(12));
      size_t runEnd = 0;  // the steps up to the one that starts a run beyond the limit
      size_t count = 0;
      for (; runEnd < whole.size() && count <= runs.mostRuns; ++runEnd) {
        if (runEnd == 0 || whole[runEnd] != whole[runEnd - 1]) ++count;
      }
      const WalkResult byRuns = Walk(table, mode, runs);
      EXPECT_EQ(byRuns.stoppedEarly, count > runs.mostRuns) << what;
      EXPECT_EQ(Names(byRuns.steps), Strings(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(runEnd)))
          << what;

      WalkOptions names = options;
      names.mostNames = 2 + static_cast<size_t>(below(4));  // "pause" and at least one more
      std::set<std::string> seen = {"pause"};
      size_t nameEnd = 0;  // the steps before the one that needs a name beyond the limit
      for (; nameEnd < whole.size(); ++nameEnd) {
        if (seen.insert(whole[nameEnd]).second && seen.size() > names.mostNames) break;
      }
      const WalkResult byNames = Walk(table, mode, names);
      EXPECT_EQ(byNames.stop.has_value(), nameEnd < whole.size()) << what;
      if (byNames.stop) {
        EXPECT_EQ(byNames.stop->message, kNamesMessage) << what;
      }
      EXPECT_EQ(Names(byNames.steps), Strings(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(nameEnd)))
          << what;
    }
  }
}

// The highest or lowest note follows the notes entering and ending as a
// search over the sounding notes finds it, also where a NaN pitch (an octave
// that is no number) comes first once the note before it ends: the search
// keeps that note.
TEST(Walk, OuterNoteAsASearchFindsItWithANaNPitch) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const NoteTable table = MakeNoteTable({kOpening, NoteRow(0, 4, "_c", 3), NoteRow(1, 20, "_e", nan),
                                         NoteRow(2, 20, "_g", 5), NoteRow(3, 20, "_d", 1), NoteRow(8, 6, "_a", 6)});
  for (PolyMode mode : {PolyMode::kHighestNote, PolyMode::kLowestNote}) {
    const Reference expected = ReferenceWalk(table, mode, 1, 0);
    EXPECT_EQ(Names(Walk(table, mode, 2).steps), expected.steps) << InfoOf(mode).word;
  }
}

}  // namespace
}  // namespace tonkari::testing
