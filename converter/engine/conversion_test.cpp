#include "engine/conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tonkari {
namespace {

using Pairs = std::vector<std::pair<std::string, int>>;

// A listing at 120 beats per minute: with the division 30 a step is 30 ms of
// the listing and the Tonkari tempo 12 (30 ms of the calculator too), so an
// arpeggio of 60 ms holds each note 2 steps and a repeated note is
// separated by 1 step.
Listing ListingOf(const std::vector<std::string>& notes) {
  Listing listing;
  listing.append("Tempo\t0ms\tT01\t120.0 bpm");
  for (const std::string& note : notes) listing.append(note);
  return listing;
}

// A note line: start and length in ms, its name and track.
std::string Note(int start, int length, const char* name, int track = 1) {
  return "Note\t" + std::to_string(start) + "ms\tT0" + std::to_string(track) + "\tC " + std::to_string(length) +
         "ms\t" + name + "\tVel 100";
}

Pairs PairsOf(const Channel& channel) {
  Pairs pairs;
  for (const ChannelPair& pair : channel.pairs) pairs.emplace_back(channel.note(pair), pair.duration);
  return pairs;
}

struct Case {
  const char* what;
  PolyMode mode;
  bool separate;
  Pairs channel;
  int repeats;
};

// Converts `notes` in each case's mode and compares the channel written by hand.
void ExpectChannels(const char* listingName, const std::vector<std::string>& notes, const std::vector<Case>& cases) {
  const Listing listing = ListingOf(notes);
  for (const Case& c : cases) {
    ConversionSettings settings{{"1", "2"}, 30, 2, c.mode};
    settings.arpeggioMs = 60;
    settings.separateRepeats = c.separate;
    const Result<Conversion> conversion = Convert(listing, settings);
    ASSERT_TRUE(conversion) << listingName << ", " << c.what << ": " << conversion.error().message;
    ASSERT_EQ(conversion->tonkariTempo, 12);
    EXPECT_EQ(PairsOf(conversion->channel), c.channel) << listingName << ", " << c.what;
    EXPECT_EQ(conversion->repeats, c.repeats) << listingName << ", " << c.what;
  }
}

constexpr PolyMode kAlternation = PolyMode::kAlternation, kAverage = PolyMode::kAverageFrequency,
                   kFirst = PolyMode::kFirstNote, kLast = PolyMode::kLastNote, kHighest = PolyMode::kHighestNote,
                   kLowest = PolyMode::kLowestNote, kArpeggio = PolyMode::kArpeggio;

TEST(ConvertModes, AChord) {
  // c4, e4 and g4 together for 4 steps. The specified modes age a note by
  // 1 + 1/3 a step, so the chord sounds 3 steps; the others play it whole.
  ExpectChannels("chord", {Note(0, 120, "c4"), Note(0, 120, "e4"), Note(0, 120, "g4")},
                 {
                     {"Alternation", kAlternation, false, {{"_c6", 1}, {"_e6", 1}, {"_g6", 1}, {"pause", 1}}, 0},
                     {"Average frequency", kAverage, false, {{"_e6", 3}, {"pause", 1}}, 0},
                     {"first note", kFirst, false, {{"_c6", 3}, {"pause", 1}}, 0},
                     {"Last note", kLast, false, {{"_g6", 3}, {"pause", 1}}, 0},
                     {"Highest note", kHighest, false, {{"_g6", 4}}, 0},
                     {"Lowest note", kLowest, false, {{"_c6", 4}}, 0},
                     {"Arpeggio, 2 steps a note from the highest", kArpeggio, false, {{"_g6", 2}, {"_e6", 2}}, 0},
                     {"Highest note, separated: nothing repeats", kHighest, true, {{"_g6", 4}}, 0},
                 });
}

TEST(ConvertModes, AMelodyWithRepeatedNotes) {
  // c4 three times without a gap, 2 steps each, then d4.
  ExpectChannels(
      "repeated notes", {Note(0, 60, "c4"), Note(60, 60, "c4"), Note(120, 60, "c4"), Note(180, 60, "d4")},
      {
          // A lone note sounds one step of two: the repeats never touch.
          {"Alternation", kAlternation, false,
           {{"_c6", 1}, {"pause", 1}, {"_c6", 1}, {"pause", 1}, {"_c6", 1}, {"pause", 1}, {"_d6", 1}, {"pause", 1}},
           0},
          {"first note", kFirst, false,
           {{"_c6", 1}, {"pause", 1}, {"_c6", 1}, {"pause", 1}, {"_c6", 1}, {"pause", 1}, {"_d6", 1}, {"pause", 1}},
           0},
          {"Last note, separated", kLast, true,
           {{"_c6", 1}, {"pause", 1}, {"_c6", 1}, {"pause", 1}, {"_c6", 1}, {"pause", 1}, {"_d6", 1}, {"pause", 1}},
           0},
          {"Average frequency", kAverage, false,
           {{"_cd6", 1}, {"pause", 1}, {"_cd6", 1}, {"pause", 1}, {"_cd6", 1}, {"pause", 1}, {"_dd6", 1},
            {"pause", 1}},
           0},
          // Whole notes: the three c4 merge into one of 6 steps.
          {"Highest note", kHighest, false, {{"_c6", 6}, {"_d6", 2}}, 2},
          {"Lowest note", kLowest, false, {{"_c6", 6}, {"_d6", 2}}, 2},
          {"Arpeggio", kArpeggio, false, {{"_c6", 6}, {"_d6", 2}}, 2},
          // Separated: the last step before each repeat is a pause.
          {"Highest note, separated", kHighest, true,
           {{"_c6", 1}, {"pause", 1}, {"_c6", 1}, {"pause", 1}, {"_c6", 2}, {"_d6", 2}}, 2},
          {"Arpeggio, separated", kArpeggio, true,
           {{"_c6", 1}, {"pause", 1}, {"_c6", 1}, {"pause", 1}, {"_c6", 2}, {"_d6", 2}}, 2},
      });
}

TEST(ConvertModes, OverlappingNotesOfEqualPitchInTwoTracks) {
  // c4 of track 1 for 4 steps from 0; c4 of track 2 for 4 steps from 2.
  ExpectChannels(
      "equal pitches", {Note(0, 120, "c4", 1), Note(60, 120, "c4", 2)},
      {
          // Track 1's note ends at step 3, when track 2's enters the turn: a merged attack.
          {"Alternation", kAlternation, false, {{"_c6", 4}, {"pause", 2}}, 1},
          {"first note", kFirst, false, {{"_c6", 4}, {"pause", 2}}, 1},
          {"Last note", kLast, false, {{"_c6", 4}, {"pause", 2}}, 1},
          {"first note, separated", kFirst, true, {{"_c6", 1}, {"pause", 1}, {"_c6", 2}, {"pause", 2}}, 1},
          // Equal pitches: the note that entered first, then the other alone.
          {"Highest note", kHighest, false, {{"_c6", 6}}, 0},
          {"Lowest note", kLowest, false, {{"_c6", 6}}, 0},
          {"Arpeggio", kArpeggio, false, {{"_c6", 6}}, 0},
          {"Highest note, separated: no note enters as it plays", kHighest, true, {{"_c6", 6}}, 0},
      });
}

TEST(ConvertModes, ARest) {
  // c4 for 2 steps, 2 steps of rest, e4 for 2 steps.
  ExpectChannels("rest", {Note(0, 60, "c4"), Note(120, 60, "e4")},
                 {
                     {"Alternation", kAlternation, false, {{"_c6", 1}, {"pause", 3}, {"_e6", 1}, {"pause", 1}}, 0},
                     {"first note", kFirst, false, {{"_c6", 1}, {"pause", 3}, {"_e6", 1}, {"pause", 1}}, 0},
                     {"Last note", kLast, false, {{"_c6", 1}, {"pause", 3}, {"_e6", 1}, {"pause", 1}}, 0},
                     {"Highest note", kHighest, false, {{"_c6", 2}, {"pause", 2}, {"_e6", 2}}, 0},
                     {"Lowest note", kLowest, false, {{"_c6", 2}, {"pause", 2}, {"_e6", 2}}, 0},
                     {"Arpeggio", kArpeggio, false, {{"_c6", 2}, {"pause", 2}, {"_e6", 2}}, 0},
                 });
}

TEST(ConvertModes, AnArpeggioStartsAgainAtTheHighestWhenTheNotesChange) {
  // c4 and g4 for 8 steps; e4 joins at step 3 (from 90 ms) for 2 steps; c3
  // for the ninth step (the last row gives the last step). 1 step a note
  // (20 ms at 30 ms a step).
  const Listing listing =
      ListingOf({Note(0, 240, "c4"), Note(0, 240, "g4"), Note(90, 60, "e4"), Note(240, 30, "c3")});
  ConversionSettings settings{{"1"}, 30, 2, kArpeggio};
  const Result<Conversion> conversion = Convert(listing, settings);
  ASSERT_TRUE(conversion) << conversion.error().message;
  // g c g | g e (e4 entered) | g c g (e4 ended) | c3: each new set starts at the highest.
  EXPECT_EQ(PairsOf(conversion->channel), (Pairs{{"_g6", 1}, {"_c6", 1}, {"_g6", 2}, {"_e6", 1}, {"_g6", 1},
                                                 {"_c6", 1}, {"_g6", 1}, {"_c5", 1}}));
}

// The song's length is checked on its prepared timeline when the whole song
// is converted, before the timeline when a section is: both refuse a song
// one step longer than a channel holds (8352526 steps at the division 3),
// whatever the section; one step less converts.
TEST(Convert, RefusesASongLongerThanAChannelWholeOrInASection) {
  const std::string tooLong =
      "The song is longer than a channel can hold (8352525 steps) at this division of duration: "
      "choose a larger division.";
  for (const Section& section : {Section{}, Section{1, std::nullopt}, Section{0, 2.0}}) {
    ConversionSettings settings{{"1"}, 3.0, 2, kAlternation};
    settings.section = section;
    const Result<Conversion> refused = Convert(ListingOf({Note(0, 600, "c4"), Note(25057000, 578, "d4")}), settings);
    ASSERT_FALSE(refused) << section.fromSeconds;
    EXPECT_EQ(refused.error().message, tooLong);
  }
  const Result<Conversion> fits =
      Convert(ListingOf({Note(0, 600, "c4"), Note(25057000, 575, "d4")}), ConversionSettings{{"1"}, 3.0, 2, kAlternation});
  ASSERT_TRUE(fits) << fits.error().message;
  size_t steps = 0;
  for (const ChannelPair& pair : fits->channel.pairs) steps += pair.duration;
  EXPECT_EQ(steps, 8352525u);
}

// A division that leaves no channel worth the name is refused, whatever the
// mode: a Tonkari tempo of 0 (a step would last forever), or every note of
// the section shorter than one step. A single note that keeps two steps
// (the specified modes let a note of one step go unheard), or a Tonkari
// tempo of 1, is converted.
TEST(ConvertRefuses, ADivisionThatLeavesNoStep) {
  const std::string tooSlow = "The Tonkari tempo would be 0: a division of duration of ";
  const std::string allLost = "Every note of the chosen tracks is shorter than one step at a division of duration of ";
  struct DivisionCase {
    const char* what;
    const char* tempo;  // as the listing writes it: 5 characters before " bpm"
    std::vector<std::string> notes;
    double division;
    Section section;
    std::string refusal;  // empty: converted
  };
  const std::string smaller = "Choose a smaller division.";
  const std::vector<DivisionCase> cases = {
      {"3 bpm at division 10", "  3.0", {Note(0, 1000, "c4")}, 10, {},
       tooSlow + "10 is too large for the 3 bpm of the song. " + smaller},
      {"a division of 1e9", "120.0", {Note(0, 1000, "c4")}, 1e9, {},
       tooSlow + "1000000000 is too large for the 120 bpm of the song. " + smaller},
      {"every note shorter than a step", "120.0", {Note(0, 100, "c4"), Note(100, 150, "e4")}, 200, {},
       allLost + "200: no note would be heard. " + smaller},
      {"a section of short notes in a song of long ones", "120.0", {Note(0, 100, "c4"), Note(1000, 2000, "e4")}, 200,
       {0, 0.5}, allLost + "200: no note would be heard. " + smaller},
      {"one note keeps two steps", "120.0", {Note(0, 100, "c4"), Note(100, 400, "e4")}, 200, {}, ""},
      {"a Tonkari tempo of 1", "  3.0", {Note(0, 1000, "c4")}, 9, {}, ""},
  };
  for (PolyMode mode : {kAlternation, kAverage, kHighest}) {
    for (const DivisionCase& c : cases) {
      Listing listing;
      listing.append(std::string("Tempo\t0ms\tT01\t") + c.tempo + " bpm");
      for (const std::string& note : c.notes) listing.append(note);
      ConversionSettings settings{{"1"}, c.division, 2, mode, c.section};
      const Result<Conversion> conversion = Convert(listing, settings);
      if (c.refusal.empty()) {
        ASSERT_TRUE(conversion) << c.what << ": " << conversion.error().message;
        EXPECT_GE(conversion->tonkariTempo, 1) << c.what;
        EXPECT_GE(conversion->heard.heard, 1u) << c.what;
      } else {
        ASSERT_FALSE(conversion) << c.what;
        EXPECT_EQ(conversion.error().message, c.refusal) << c.what;
      }
    }
  }
}

TEST(ConversionSettings, TheArpeggioTimeIsAWholeNumberOfMsFrom1To1000) {
  for (const auto& [text, ms] : std::vector<std::pair<const char*, int>>{{"20", 20}, {" 1 ", 1}, {"1000", 1000}}) {
    EXPECT_EQ(ArpeggioMs(text), ms) << text;
  }
  for (const char* refused : {"", "0", "1001", "-5", "2.5", "20ms", "1e2", "00001000", "abc"}) {
    EXPECT_EQ(ArpeggioMs(refused), std::nullopt) << refused;
  }
  ConversionSettings settings{{"1"}, 3.0, 2, kArpeggio};
  settings.arpeggioMs = 0;
  const std::optional<Error> refusal = CheckSettings(settings);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, "The arpeggio time must be a whole number of milliseconds from 1 to 1000.");
  settings.mode = kHighest;  // read only in the Arpeggio mode
  EXPECT_FALSE(CheckSettings(settings));
  // The steps of a time: at least 1, rounded to the nearest.
  EXPECT_EQ(StepsOfMs(20, 120), 7);  // 6.67 steps
  EXPECT_EQ(StepsOfMs(15, 120), 5);  // 5.0
  EXPECT_EQ(StepsOfMs(15, 12), 1);   // 0.5: rounded up
  EXPECT_EQ(StepsOfMs(1, 1), 1);
}

}  // namespace
}  // namespace tonkari
