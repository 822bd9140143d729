/*
 * Checks the roll from the smallest pieces up: a name's pitch, a step's length, the channel's
 * runs, then whole rolls made from a small converted listing or from a conversion filled in by
 * hand. The expected times are worked out from the tempo, the division and the step counts, so a
 * change to any of the three in a fixture moves the numbers below it. Sizes and results are
 * asserted before elements are read, since indexing a short vector or reading the wrong side of a
 * Result would end the test badly.
 */
#include "engine/roll.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tonkari {
namespace {

TEST(PitchOfName, TheListingsNamesWithA4As69) {
  // A pitch is 12 * (octave + 1) plus the letter's semitone: "_a4" gives 12 * 5 + 9 = 69. A "d" in
  // third place is read as the sharp, so "_dd4" is d raised to 63, and "_ed4" lands on the same 65
  // as "_f4". The octaves 1000 and -1000 are the last ones accepted at either end.
  const std::vector<std::pair<std::string, int>> named = {
      {"_a4", 69},  {"_c4", 60},  {"_cd4", 61},  {"_d4", 62},  {"_dd4", 63}, {"_e4", 64}, {"_f4", 65},
      {"_fd4", 66}, {"_g4", 67},  {"_gd4", 68},  {"_ad4", 70}, {"_b4", 71},  {"_c0", 12}, {"_c-1", 0},
      {"_b10", 143}, {"_c13", 168}, {"_ed4", 65}, {"_c1000", 12012}, {"_c-1000", -11988},
  };
  // An optional compared with an int is unequal when empty, so a name wrongly refused fails here
  // without being dereferenced.
  for (const auto& [name, pitch] : named) EXPECT_EQ(PitchOfName(name), pitch) << name;
  // The octave must use up all the text after the token, so a plus sign, a space, a fraction or an
  // exponent refuses the name. "_cd" has its "d" taken as the sharp and no octave left, and the
  // last text overflows an int.
  for (const char* none : {"pause", "", "_", "_c", "_cd", "_dd", "_x4", "_C4", "c4", "_c4.5", "_c+4", "_c 4", "_c4 ",
                           "_c1E+15", "_cdd4", "_c1001", "_c-1001", "_c99999999999"}) {
    EXPECT_FALSE(PitchOfName(none)) << none;
  }
}

TEST(StepMs, IsOnlyForATempoAboveZero) {
  EXPECT_DOUBLE_EQ(*StepMs(100), 3.6);
  EXPECT_DOUBLE_EQ(*StepMs(240), 1.5);
  for (const auto& [tempo, text] : {std::pair{0.0, "0"}, std::pair{-7.0, "-7"}}) {
    const Result<double> refused = StepMs(tempo);
    ASSERT_FALSE(refused) << text;
    EXPECT_EQ(refused.error().message, "The Tonkari tempo is " + std::string(text) +
                                           ": a step lasts 360 / tempo ms, so only a tempo above 0 can be drawn or "
                                           "played.");
  }
}

// In steps the names cover 0 to 300, 300 to 400, 400 to 410, 410 to 415, 415 to 416 and 416 to
// 425. At 3 ms a step _e4 therefore starts at 410 * 3 = 1230. The second _c4 is a run of its own
// because other names lie between it and the first.
TEST(RunsOfChannel, MergePairsOfOneNameAndKeepTheTimeOfTheRest) {
  Channel channel;
  for (const auto& [name, steps] : std::vector<std::pair<const char*, int>>{
           {"_c4", 255}, {"_c4", 45}, {"pause", 100}, {"_c4.5", 10}, {"_e4", 5}, {"_c4", 1}, {"pause", 9}}) {
    channel.add(name, steps);
  }
  const ChannelRuns runs = RunsOfChannel(channel, 3);
  ASSERT_EQ(runs.runs.size(), 3u);
  EXPECT_EQ(runs.runs[0].pitch, 60);
  EXPECT_EQ(runs.runs[0].start, 0);
  EXPECT_EQ(runs.runs[0].end, 900);
  EXPECT_EQ(runs.runs[1].pitch, 64);
  EXPECT_EQ(runs.runs[1].start, 1230);
  EXPECT_EQ(runs.runs[1].end, 1245);
  EXPECT_EQ(runs.runs[2].start, 1245);
  EXPECT_EQ(runs.runs[2].end, 1248);
  // The closing pause counts: 425 steps * 3 ms.
  EXPECT_EQ(runs.end, 1275);
  EXPECT_EQ(RunsOfChannel(Channel{}, 3).end, 0);
}

// Two tracks at 100 beats per minute (a listing millisecond lasts 1.2 ms of
// the channel), division 3.0, octave shift 2. The walk plays a lone note for
// half its steps. Track 2's 2 ms note is shorter than a step: lost, unheard.
Result<Conversion> SmallConversion(double addOctaves) {
  Listing listing;
  for (const char* line : {"Tempo\t0ms\tT01\t100.0 bpm", "Note\t0ms\tT01\tC 300ms\tc4\tVel 90",
                           "Note\t300ms\tT01\tC 300ms\te4\tVel 90", "Note\t900ms\tT02\tC 600ms\ta#3\tVel 90",
                           "Note\t900ms\tT02\tC 2ms\tg4\tVel 90"}) {
    listing.append(line);
  }
  // At the division 3.0 a 300 ms note covers 100 steps, of which a lone note plays 50, as this
  // mode ages it by 2 at each step.
  return Convert(listing, {{"1", "2"}, 3.0, addOctaves, PolyMode::kAlternation});
}

TEST(MakeRoll, NotesAndChannelOnTheChannelsClock) {
  const Result<Conversion> conversion = SmallConversion(2);
  ASSERT_TRUE(conversion) << conversion.error().message;
  ASSERT_EQ(conversion->tonkariTempo, 100);
  EXPECT_DOUBLE_EQ(conversion->stepMs, 3.6);
  const Result<Roll> roll = MakeRoll(*conversion);
  ASSERT_TRUE(roll) << roll.error().message;
  EXPECT_EQ(roll->tracks, (std::vector<std::string>{"1", "2"}));

  struct Bar {
    double start, end;
    int pitch;
    uint32_t track;
    bool heard;
  };
  // In table order: by start, the shorter note first.
  const std::vector<Bar> bars = {{0, 360, 84, 0, true},         // c4 as _c6
                                 {360, 720, 88, 0, true},       // e4 as _e6
                                 {1080, 1082.4, 91, 1, false},  // g4 as _g6, lost
                                 {1080, 1800, 82, 1, true}};    // a#3 as _ad5
  ASSERT_EQ(roll->notes.size(), bars.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    const RollNote& note = roll->notes[i];
    // Times are compared within a tolerance because the factor 3.6 / 3.0 has no exact binary form.
    EXPECT_NEAR(note.start, bars[i].start, 1e-9) << i;
    EXPECT_NEAR(note.end, bars[i].end, 1e-9) << i;
    EXPECT_EQ(note.pitch, bars[i].pitch) << i;
    EXPECT_EQ(note.track, bars[i].track) << i;
    // Unheard notes are matched by table row, so a slip in the row count would mark a neighbour of
    // the lost note instead.
    EXPECT_EQ(note.heard, bars[i].heard) << i;
  }

  // The channel: _c6 50, pause 50, _e6 50, pause 150, _ad5 100, pause 100,
  // a step lasting 3.6 ms; each run starts where its note starts.
  const std::vector<RollRun> runs = {{0, 180, 84}, {360, 540, 88}, {1080, 1440, 82}};
  ASSERT_EQ(roll->channel.runs.size(), runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_NEAR(roll->channel.runs[i].start, runs[i].start, 1e-9) << i;
    EXPECT_NEAR(roll->channel.runs[i].end, runs[i].end, 1e-9) << i;
    EXPECT_EQ(roll->channel.runs[i].pitch, runs[i].pitch) << i;
  }
  // 500 steps of 3.6 ms, the last 100 of them a pause, so the channel ends after its last run,
  // which stops at 1440.
  EXPECT_NEAR(roll->channel.end, 1800, 1e-9);

  const RollExtents& extents = roll->extents;
  EXPECT_EQ(extents.start, 0);
  EXPECT_NEAR(extents.end, 1800, 1e-9);
  EXPECT_TRUE(extents.pitched);
  // The range covers notes as well as runs: 91 comes only from the lost g4, which no run plays.
  EXPECT_EQ(extents.lowest, 82);
  EXPECT_EQ(extents.highest, 91);
}

TEST(MakeRoll, NamesWithoutAPitchKeepOnlyTheirTime) {
  // A shift of half an octave names every note "_c4.5" and the like.
  const Result<Conversion> conversion = SmallConversion(0.5);
  ASSERT_TRUE(conversion);
  // The roll is still made: an octave of 4.5 is not whole, so each note is skipped and each
  // channel name has no pitch, while the steps go on counting.
  const Result<Roll> roll = MakeRoll(*conversion);
  ASSERT_TRUE(roll);
  EXPECT_TRUE(roll->notes.empty());
  EXPECT_TRUE(roll->channel.runs.empty());
  EXPECT_NEAR(roll->channel.end, 1800, 1e-9);
  EXPECT_FALSE(roll->extents.pitched);
  // With no bars left, this end can come only from the channel.
  EXPECT_NEAR(roll->extents.end, 1800, 1e-9);

  // A roll that takes the memory of a pitched one keeps none of its bars.
  const Result<Conversion> pitched = SmallConversion(2);
  ASSERT_TRUE(pitched);
  Result<Roll> spare = MakeRoll(*pitched);
  // Without bars in the spare roll, the checks after it would pass even if nothing were cleared.
  ASSERT_TRUE(spare && !spare->notes.empty() && !spare->channel.runs.empty());
  // The notes and runs are cleared before they are filled again, and the extents are replaced
  // whole, which is what resets pitched.
  const Result<Roll> again = MakeRoll(*conversion, std::move(*spare));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->notes.empty());
  EXPECT_TRUE(again->channel.runs.empty());
  EXPECT_FALSE(again->extents.pitched);
}

TEST(MakeRoll, FarOrBackwardNotesAndAStepWithoutLength) {
  Conversion conversion;
  conversion.settings = {{"1"}, 3.0, 0};
  conversion.tonkariTempo = 120;  // 3 ms a step, the listing's ms at division 3.0
  conversion.notes.tracks = {"1"};
  conversion.notes.actions = {"", "_c"};
  const auto note = [](double start, double length) {
    NoteRow row;
    row.action = 1;
    row.octave = 4;
    row.start = start;
    row.length = length;
    return row;
  };
  // The scale is 1 here, so times pass through unchanged. The first note lies beyond the 1e15 ms
  // limit and gets no bar, the second runs from -500 to -400, and the third would end at 150,
  // before its start.
  conversion.notes.rows = {note(-2e15, 10), note(-500, 100), note(200, -50)};
  const Result<Roll> roll = MakeRoll(conversion);
  ASSERT_TRUE(roll);
  ASSERT_EQ(roll->notes.size(), 2u);
  EXPECT_EQ(roll->notes[0].start, -500);
  EXPECT_EQ(roll->notes[1].start, 200);
  EXPECT_EQ(roll->notes[1].end, 200);  // a negative length lasts no time
  // The extents are taken from the bars that were kept; the dropped note would otherwise stretch
  // the start to -2e15.
  EXPECT_EQ(roll->extents.start, -500);
  EXPECT_EQ(roll->extents.end, 200);

  // The step length is worked out before any note is looked at, so the same notes now give an
  // error and no roll.
  conversion.tonkariTempo = 0;
  const Result<Roll> refused = MakeRoll(conversion);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message.find("The Tonkari tempo is 0"), std::string::npos);
}

}  // namespace
}  // namespace tonkari
