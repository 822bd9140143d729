#include "engine/fit.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/figures.h"
#include "testing/note_table_rows.h"

namespace tonkari {
namespace {

using testing::MakeNoteTable;
using testing::NoteRow;
using testing::TempoRow;

// A note line of a track on the listing's layout.
std::string Note(int track, long startMs, long lengthMs, const std::string& name) {
  return "Note\t" + std::to_string(startMs) + "ms\tT0" + std::to_string(track) + "\tC " + std::to_string(lengthMs) +
         "ms\t" + name + "\tVel 100";
}

Listing Song(const std::vector<std::string>& notes) {
  Listing listing;
  listing.append("Tempo\t0ms\tT01\t120.0 bpm");
  for (const std::string& note : notes) listing.append(note);
  return listing;
}

// What Fit weighs of a conversion: notes of the top line heard, notes heard
// and the division (finer is better).
auto Kept(const Conversion& conversion) {
  const std::vector<bool> top = TopLineNotes(conversion.notes);
  size_t topHeard = static_cast<size_t>(std::count(top.begin(), top.end(), true));
  for (uint32_t row : conversion.heard.unheard) topHeard -= top[row] ? 1 : 0;
  return std::make_tuple(topHeard, conversion.heard.heard, -conversion.settings.division);
}

bool PlayerTakes(const Conversion& conversion) { return !conversion.stop && ChannelWarnings(conversion.channel).empty(); }

TEST(TopLineNotes, TheHighestSoundingNoteOfEachMoment) {
  NoteTable table = MakeNoteTable({
      TempoRow(0, 120),
      NoteRow(0, 1000, "_c", 4),    // under the e4 until 500, then alone on top
      NoteRow(0, 500, "_e", 4),     // on top
      NoteRow(600, 100, "_c", 2),   // below the c4: never on top
      NoteRow(1000, 500, "_g", 4),  // on top, like the next one of equal pitch...
      NoteRow(1000, 500, "_g", 4),  // ...which comes later: never on top
      NoteRow(1500, 0, "_b", 9),    // no length, never sounds
  });
  table.tracks = {"1"};
  EXPECT_EQ(TopLineNotes(table), (std::vector<bool>{false, true, true, false, true, false, false}));
}

// A song of 45 s: a melody that repeats notes and climbs to octave 9, over
// chords that change every 100 ms. At the division 1 the Alternation mode
// switches voices every step (45,000 steps: too large for a player file),
// the shift 2 names notes of octave 11, and the added modes fit. No setting
// that a player file takes keeps more than the one Fit chose, which
// converts as Fit weighed it.
TEST(Fit, NoSettingThatFitsKeepsMore) {
  std::vector<std::string> notes;
  const char* melody[] = {"c5", "c5", "e5", "g9", "g9", "e5"};
  const char* chords[][3] = {{"c3", "e3", "g3"}, {"d3", "f3", "a3"}};
  for (long i = 0; i < 450; ++i) {
    notes.push_back(Note(1, 100 * i, 100, melody[i % 6]));
    for (const char* name : chords[i / 4 % 2]) notes.push_back(Note(2, 100 * i, 100, name));
  }
  const Listing song = Song(notes);
  ConversionSettings start;
  start.tracks = {"1", "2"};
  const std::vector<double> divisions = {1, 3, 10};
  const Result<FitChoice> fit = Fit(song, start, Unwatched(), divisions);
  ASSERT_TRUE(fit) << fit.error().message;
  EXPECT_FALSE(fit->shortened);
  EXPECT_EQ(fit->settings.addOctaves, 1);
  const Result<Conversion> chosen = Convert(song, fit->settings);
  ASSERT_TRUE(chosen) << chosen.error().message;
  EXPECT_TRUE(PlayerTakes(*chosen));

  size_t fitting = 0, tooLarge = 0;
  for (const PolyModeInfo& mode : kPolyModes) {
    for (double division : divisions) {
      for (int arpeggioMs : FitArpeggioTimes()) {
        for (bool separate : {false, true}) {
          ConversionSettings settings = start;
          settings.mode = mode.mode;
          settings.division = division;
          settings.arpeggioMs = arpeggioMs;
          settings.separateRepeats = separate;
          settings.addOctaves = mode.mode == PolyMode::kAverageFrequency ? 0 : 1;
          const Result<Conversion> other = Convert(song, settings);
          ASSERT_TRUE(other);
          tooLarge += other->channel.dataSize() > kPlayerDataBytes ? 1 : 0;
          if (!PlayerTakes(*other)) continue;
          ++fitting;
          EXPECT_GE(Kept(*chosen), Kept(*other)) << mode.word << " " << division << " " << arpeggioMs << " " << separate;
        }
      }
    }
  }
  EXPECT_GT(tooLarge, 0u);
  EXPECT_GT(fitting, 0u);
}

// Where nothing else differs, repeated notes are separated: the attacks stay.
TEST(Fit, SeparatesRepeatedNotesWhenThatCostsNothingElse) {
  const Result<FitChoice> fit =
      Fit(Song({Note(1, 0, 500, "c4"), Note(1, 500, 500, "c4"), Note(1, 1000, 500, "c4")}), {{"1"}});
  ASSERT_TRUE(fit) << fit.error().message;
  EXPECT_TRUE(fit->settings.separateRepeats);
  EXPECT_EQ(fit->settings.division, FitDivisions().front());
  EXPECT_EQ(fit->settings.addOctaves, 2);
}

// 40,000 notes of changing pitch, 300 ms each: even at the division 100
// no channel of the whole song fits a player file, so Fit proposes the
// longest section from From that fits.
TEST(Fit, ProposesTheLongestSectionThatFits) {
  std::vector<std::string> notes;
  const char* names[] = {"c4", "e4", "g4"};
  for (long i = 0; i < 40000; ++i) notes.push_back(Note(1, 300 * i, 300, names[i % 3]));
  const Listing song = Song(notes);
  ConversionSettings start{{"1"}};
  start.section = {60, std::nullopt};
  const Result<FitChoice> fit = Fit(song, start, Unwatched(), {100});
  ASSERT_TRUE(fit) << fit.error().message;
  EXPECT_TRUE(fit->shortened);
  EXPECT_EQ(fit->settings.section.fromSeconds, 60);
  ASSERT_TRUE(fit->settings.section.toSeconds);
  EXPECT_GT(*fit->settings.section.toSeconds, 60);
  EXPECT_LT(*fit->settings.section.toSeconds, 12000);
  const Result<Conversion> chosen = Convert(song, fit->settings);
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(PlayerTakes(*chosen));
  // A tenth of a second more no longer fits.
  ConversionSettings longer = fit->settings;
  longer.section.toSeconds = *longer.section.toSeconds + 0.1;
  const Result<Conversion> more = Convert(song, longer);
  ASSERT_TRUE(more);
  EXPECT_FALSE(PlayerTakes(*more));
  EXPECT_NE(FitLine(*chosen, true).find(", from 60 s, to "), std::string::npos) << FitLine(*chosen, true);
}

TEST(Fit, TheLineSaysWhatWasChosen) {
  Conversion conversion;
  conversion.settings = {{"1", "3"}, 6, 1, PolyMode::kHighestNote, {0, 95.5}};
  conversion.settings.separateRepeats = true;
  conversion.channel.add("_c4", 20);
  conversion.heard.heard = 2540;
  conversion.heard.notes = 12616;
  EXPECT_EQ(FitLine(conversion, false),
            "Fit: Highest note, division 6, octaves 1, repeats separated, to 95.5 s: 3 bytes, 2,540 of 12,616 notes "
            "heard");
  conversion.settings = {{"2"}, 1.5, 2, PolyMode::kArpeggio, {10, 20}};
  conversion.settings.arpeggioMs = 30;
  EXPECT_EQ(FitLine(conversion, true),
            "Fit: Arpeggio 30 ms, division 1.5, octaves 2, from 10 s, to 20 s: 3 bytes, 2,540 of 12,616 notes heard "
            "(the whole song does not fit: the section ends where it still does)");
}

}  // namespace
}  // namespace tonkari
