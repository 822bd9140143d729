// The listing text: exact line layout and the records that cannot be listed
// as note or tempo lines.

#include "listing_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace midinote::test {
namespace {

// Times are exact milliseconds, since rounding is the writer's work. The channel counts from 0, so
// 9 is listed as "channel 10".
Record Note(double start_ms, double end_ms, int key, int velocity = 100, int channel = 0) {
  Record record;
  record.kind = RecordKind::kNote;
  record.channel = static_cast<std::int8_t>(channel);
  record.start_ms = start_ms;
  record.end_ms = end_ms;
  record.key = static_cast<std::uint8_t>(key);
  record.velocity = static_cast<std::uint8_t>(velocity);
  return record;
}

// A change inside a track, which the writer lists as an Info line. Only the track's opening tempo
// gets a "Tempo" line.
Record TempoChange(double ms, double bpm) {
  Record record;
  record.kind = RecordKind::kTempoChange;
  record.start_ms = ms;
  record.bpm = bpm;
  return record;
}

// Halves away from zero, the doubles next to them, and values where a
// rounding by adding 0.5 would go wrong. The expected values are written
// out: some C runtimes' llround (mingw's among them) round 0.49999999999999994
// up, which would make the listing differ between systems.
TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
  const struct {
    double x;
    long long rounded;
  } cases[] = {{0.0, 0},
               {-0.0, 0},
               {0.5, 1},
               {-0.5, -1},
               {1.5, 2},
               {2.5, 3},
               {-2.5, -3},
               {0.49999999999999994, 0},
               {-0.49999999999999994, 0},
               {std::nextafter(0.5, 1.0), 1},
               {4503599627370495.5, 4503599627370496},
               {4503599627370497.0, 4503599627370497},
               {-4503599627370497.0, -4503599627370497},
               {1e12 + 0.5, 1000000000001},
               {1e12 - 0.5000001, 1000000000000},  // the double nearest is a half
               {9.2e18, 9200000000000000000},
               {-9.2e18, -9200000000000000000}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfAway(c.x), c.rounded) << c.x;
}

// The text is an index into the song's texts, not the text itself. OneTrackSong stores a single
// text, so 0 is the index to use with it.
Record Info(double ms, std::uint32_t text) {
  Record record;
  record.kind = RecordKind::kInfo;
  record.start_ms = ms;
  record.text = text;
  return record;
}

Song OneTrackSong(std::vector<Record> records, double opening_bpm = 120.0, int number = 1) {
  Song song;
  song.header.format = 1;
  song.header.ticks_per_quarter = 480;
  song.chunk_count = 2;
  song.track_count = 1;
  song.tracks.push_back(ListedTrack{number, opening_bpm, std::move(records), -1, {"Track name\tPiano"}});
  return song;
}

// The listing without its two header lines.
std::string Events(const Song& song, ListingStats* stats = nullptr) {
  std::ostringstream out;
  ListingStats written = WriteListing(song, "song.mid", out);
  // Replaces what the caller's stats held before, so after several calls they describe the last
  // one only.
  if (stats) *stats = written;
  std::string text = out.str();
  // Each pass removes the text up to and including the first CR LF, so the number of passes must
  // match the header lines WriteListing puts first.
  for (int line = 0; line < 2; ++line) text.erase(0, text.find("\r\n") + 2);
  return text;
}

TEST(ListingWriterTest, WritesHeaderAndTabSeparatedLines) {
  // The note end at 2000.5 rounds up to 2001, which gives "C 1ms". The records are listed in the
  // order given, and the tempo change at 2500 becomes an Info line.
  Song song = OneTrackSong({Note(1500.4, 1750.2, 61), Info(1500.4, 0), Note(2000, 2000.5, 64, 7),
                            TempoChange(2500, 90)});
  song.tracks.push_back(ListedTrack{12, 120.0, {Note(0, 500, 60, 60)}});
  // Adding a track does not change this count, so it is set by hand to agree with the header line
  // expected below.
  song.track_count = 2;
  std::ostringstream out;
  WriteListing(song, "song.mid", out);
  EXPECT_EQ(out.str(),
            "midinote listing of song.mid\r\n"
            "Format 1, 2 track chunks, 480 ticks per quarter note, tracks listed: 2\r\n"
            "Tempo\t0ms\tT01\t120.0 bpm\r\n"
            "Note\t1500ms\tT01\tC 250ms\tc#4\tVel 100\r\n"
            "Info\t1500ms\tT01\tTrack name\tPiano\r\n"
            "Note\t2000ms\tT01\tC 1ms\te4\tVel 7\r\n"
            "Info\t2500ms\tT01\tTempo change\t90.0 bpm\r\n"
            "Tempo\t0ms\tT12\t120.0 bpm\r\n"
            "Note\t0ms\tT12\tC 500ms\tc4\tVel 60\r\n");
}

TEST(ListingWriterTest, SmpteAndChannelHeader) {
  Song song = OneTrackSong({});
  // The values are set by position; 29 and 40 are the frame rate and ticks per frame, and 29 is
  // written as 29.97. The "2 track chunks" expected below comes from chunk_count, not from this
  // header.
  song.header = FileHeader{0, 1, 0, 29, 40};
  song.by_channel = true;
  std::ostringstream out;
  // A TAB separates fields in the listing, so the one in the file name must come out as "?".
  WriteListing(song, "a\tb.mid", out);
  EXPECT_EQ(out.str().substr(0, out.str().find("Tempo")),
            "midinote listing of a?b.mid\r\n"
            "Format 0, 2 track chunks, 29.97 frames per second, 40 ticks per frame, channels listed "
            "as tracks: 1\r\n");
}

// Duration is the rounded end minus the rounded start.
TEST(ListingWriterTest, DurationIsDifferenceOfRoundedTimes) {
  // Both 0.6 and 1.4 round to 1, so the duration is 0 ms. Rounding the difference of 0.8 would
  // give 1 and an end that does not match the rounded times.
  EXPECT_EQ(Events(OneTrackSong({Note(0.6, 1.4, 60)})),
            "Tempo\t0ms\tT01\t120.0 bpm\r\nNote\t1ms\tT01\tC 0ms\tc4\tVel 100\r\n");
}

struct NameCase {
  int key;
  std::string name;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.key << " " << c.name; }

// The octave is key / 12 - 1 and the remainder picks the name: 70 is 5 * 12 + 10, so "a#" in
// octave 4. Keys 12 and 127 are the ends of the range that has a name with one octave digit.
class NoteNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NoteNameTest, ScientificPitchWithOneOctaveDigit) {
  std::string events = Events(OneTrackSong({Note(0, 10, GetParam().key)}));
  // The text around the name is part of the search, so a longer name or an extra blank in the
  // field does not pass.
  EXPECT_NE(events.find("\tC 10ms\t" + GetParam().name + "\tVel 100\r\n"), std::string::npos)
      << events;
}

INSTANTIATE_TEST_SUITE_P(Keys, NoteNameTest,
                         ::testing::Values(NameCase{12, "c0"}, NameCase{23, "b0"},
                                           NameCase{60, "c4"}, NameCase{70, "a#4"},
                                           NameCase{127, "g9"}),
                         [](const auto& info) { return "Key" + std::to_string(info.param.key); });

struct TempoCase {
  double bpm;
  // The number with its leading blanks, without the " bpm" that the test adds.
  std::string line;
  // How many tempos the writer had to limit: 1 when the number would not fit, otherwise 0.
  long clamped;
};

void PrintTo(const TempoCase& c, std::ostream* out) { *out << c.bpm << " bpm"; }

class OpeningTempoTest : public ::testing::TestWithParam<TempoCase> {};

// The whole beats per minute stand right-aligned in three characters.
TEST_P(OpeningTempoTest, WholeBpmInThreeCharacters) {
  ListingStats stats;
  std::string events = Events(OneTrackSong({}, GetParam().bpm), &stats);
  EXPECT_EQ(events, "Tempo\t0ms\tT01\t" + GetParam().line + " bpm\r\n");
  EXPECT_EQ(stats.clamped_tempos, GetParam().clamped);
}

// The limit is judged on the rounded number: 999.94 gives 999.9 and fits, but 999.96 would give
// 1000.0, four characters before the point, so it is written as 999.0 and counted. The names use
// the index because a test name cannot hold the point of a fractional bpm.
INSTANTIATE_TEST_SUITE_P(Tempos, OpeningTempoTest,
                         ::testing::Values(TempoCase{120, "120.0", 0}, TempoCase{90, " 90.0", 0},
                                           TempoCase{3.576, "  3.6", 0},
                                           TempoCase{999.94, "999.9", 0},
                                           TempoCase{999.96, "999.0", 1},
                                           TempoCase{60000000, "999.0", 1}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// One opening tempo and the full event text expected for the same four records, so the cases
// differ in their time base only.
struct TimeBaseCase {
  std::string name;
  double opening_bpm;
  std::string events;
};

void PrintTo(const TimeBaseCase& c, std::ostream* out) { *out << c.name; }

class ListingTimeBaseTest : public ::testing::TestWithParam<TimeBaseCase> {};

// Every time and duration of every kind of line counts at 120 bpm of W, the
// whole bpm that the tempo line shows: real ms times W / 120.
TEST_P(ListingTimeBaseTest, TimesCountAt120BpmOfTheOpeningTempo) {
  // The records cover a listed note, a text, a tempo change and a note without a name (key 11),
  // since each kind of line writes its own times. The 90.0 of the tempo change is a tempo, not a
  // time, and stays the same in every case.
  EXPECT_EQ(Events(OneTrackSong({Note(1000, 1600, 60), Info(2000, 0), TempoChange(2400, 90),
                                 Note(2500, 2600, 11)},
                                GetParam().opening_bpm)),
            GetParam().events);
}

// At 99.94 bpm W is 99 and the factor 99 / 120 = 0.825. The last note runs from 2062.5 to 2145, so
// it starts at 2063 and lasts 2145 - 2063 = 82 ms, although 100 * 0.825 is 82.5. The case at 72
// has the factor 0.6: 1000 gives 600 and 1600 gives 960, a duration of 360.
INSTANTIATE_TEST_SUITE_P(
    Tempos, ListingTimeBaseTest,
    ::testing::Values(
        TimeBaseCase{"At120TimesAreReal", 120,
                     "Tempo\t0ms\tT01\t120.0 bpm\r\n"
                     "Note\t1000ms\tT01\tC 600ms\tc4\tVel 100\r\n"
                     "Info\t2000ms\tT01\tTrack name\tPiano\r\n"
                     "Info\t2400ms\tT01\tTempo change\t90.0 bpm\r\n"
                     "Info\t2500ms\tT01\tUnlisted note\tkey 11\tlength 100ms\tvelocity 100\r\n"},
        // 833333 us per quarter note.
        TimeBaseCase{"At72TimesAreThreeFifths", 72.0000288,
                     "Tempo\t0ms\tT01\t 72.0 bpm\r\n"
                     "Note\t600ms\tT01\tC 360ms\tc4\tVel 100\r\n"
                     "Info\t1200ms\tT01\tTrack name\tPiano\r\n"
                     "Info\t1440ms\tT01\tTempo change\t90.0 bpm\r\n"
                     "Info\t1500ms\tT01\tUnlisted note\tkey 11\tlength 60ms\tvelocity 100\r\n"},
        // The fraction of the bpm is not read, so it is not counted: W = 99.
        TimeBaseCase{"FractionOfTheBpmIsDropped", 99.94,
                     "Tempo\t0ms\tT01\t 99.9 bpm\r\n"
                     "Note\t825ms\tT01\tC 495ms\tc4\tVel 100\r\n"
                     "Info\t1650ms\tT01\tTrack name\tPiano\r\n"
                     "Info\t1980ms\tT01\tTempo change\t90.0 bpm\r\n"
                     "Info\t2063ms\tT01\tUnlisted note\tkey 11\tlength 82ms\tvelocity 100\r\n"},
        // The slowest tempo a file can set reads 3.
        TimeBaseCase{"SlowestTempoCountsAsThree", 3.576,
                     "Tempo\t0ms\tT01\t  3.6 bpm\r\n"
                     "Note\t25ms\tT01\tC 15ms\tc4\tVel 100\r\n"
                     "Info\t50ms\tT01\tTrack name\tPiano\r\n"
                     "Info\t60ms\tT01\tTempo change\t90.0 bpm\r\n"
                     "Info\t63ms\tT01\tUnlisted note\tkey 11\tlength 2ms\tvelocity 100\r\n"},
        TimeBaseCase{"ClampedTempoCountsAs999", 60000000,
                     "Tempo\t0ms\tT01\t999.0 bpm\r\n"
                     "Note\t8325ms\tT01\tC 4995ms\tc4\tVel 100\r\n"
                     "Info\t16650ms\tT01\tTrack name\tPiano\r\n"
                     "Info\t19980ms\tT01\tTempo change\t90.0 bpm\r\n"
                     "Info\t20813ms\tT01\tUnlisted note\tkey 11\tlength 832ms\tvelocity 100\r\n"},
        // A line that reads 0 bpm would stop time: times stay real.
        TimeBaseCase{"TempoReadingZeroKeepsRealTimes", 0.5,
                     "Tempo\t0ms\tT01\t  0.5 bpm\r\n"
                     "Note\t1000ms\tT01\tC 600ms\tc4\tVel 100\r\n"
                     "Info\t2000ms\tT01\tTrack name\tPiano\r\n"
                     "Info\t2400ms\tT01\tTempo change\t90.0 bpm\r\n"
                     "Info\t2500ms\tT01\tUnlisted note\tkey 11\tlength 100ms\tvelocity 100\r\n"}),
    [](const auto& info) { return info.param.name; });

// The exact time is scaled and only then rounded: at W = 60, 0.9 and 3.1 ms
// list as 0.45 and 1.55, so 0 and 2; rounded before scaling they would be
// 1 and 3 halved, so 1 and 2.
TEST(ListingWriterTest, ScalesExactTimesThenRounds) {
  EXPECT_EQ(Events(OneTrackSong({Note(0.9, 3.1, 60)}, 60)),
            "Tempo\t0ms\tT01\t 60.0 bpm\r\nNote\t0ms\tT01\tC 2ms\tc4\tVel 100\r\n");
}

// Durations past six digits and times past 10^12 ms are judged as listed.
TEST(ListingWriterTest, LimitsApplyToListedTimes) {
  ListingStats stats;
  // At W = 60 times are halved: 1500000 ms is too long as a real duration but is listed as 750000,
  // and the second note starts at 5 * 10^11, within the limit.
  EXPECT_EQ(Events(OneTrackSong({Note(0, 1500000, 60), Note(1e12, 1e12 + 10, 60)}, 60), &stats),
            "Tempo\t0ms\tT01\t 60.0 bpm\r\nNote\t0ms\tT01\tC 750000ms\tc4\tVel 100\r\n"
            "Note\t500000000000ms\tT01\tC 5ms\tc4\tVel 100\r\n");
  // At W = 240 times double: 600000 becomes 1200000, seven digits, so the note turns into an Info
  // line. The start at 6 * 10^11 becomes 1.2 * 10^12 and that note is left out.
  EXPECT_EQ(Events(OneTrackSong({Note(0, 600000, 60), Note(6e11, 6e11 + 10, 60)}, 240), &stats),
            "Tempo\t0ms\tT01\t240.0 bpm\r\n"
            "Info\t0ms\tT01\tUnlisted note\tkey 60\tlength 1200000ms\tvelocity 100\r\n");
  // Both counts belong to the second listing alone, because Events overwrites the stats.
  EXPECT_EQ(stats.long_notes, 1);
  EXPECT_EQ(stats.late_events, 1);
}

// Keys below c0 and durations past six digits have no valid "Note" form.
TEST(ListingWriterTest, UnwritableNotesBecomeInfoLines) {
  ListingStats stats;
  // The last two notes stand on either side of the limit. The first of them runs from 5 to
  // 1000005, so 1000000 ms is one too many, while exactly 999999 ms still makes a Note line.
  std::string events =
      Events(OneTrackSong({Note(0, 10, 11), Note(5, 1000005.2, 60), Note(10, 999999 + 10, 60)}),
             &stats);
  EXPECT_EQ(events,
            "Tempo\t0ms\tT01\t120.0 bpm\r\n"
            "Info\t0ms\tT01\tUnlisted note\tkey 11\tlength 10ms\tvelocity 100\r\n"
            "Info\t5ms\tT01\tUnlisted note\tkey 60\tlength 1000000ms\tvelocity 100\r\n"
            "Note\t10ms\tT01\tC 999999ms\tc4\tVel 100\r\n");
  EXPECT_EQ(stats.unnamed_keys, 1);
  EXPECT_EQ(stats.long_notes, 1);
  // Each count above zero gives one sentence, and counts that stayed at zero give none.
  EXPECT_EQ(StatsWarnings(stats),
            (std::vector<std::string>{
                "1 notes with keys below c0 (no note name) listed as Info lines",
                "1 notes longer than 999999 ms listed as Info lines"}));
}

// Once per track, at the first note's time and just before it; never for a
// note that is left out.
TEST(ListingWriterTest, NamesAnUnnamedChannelBeforeTheFirstNote) {
  Song song = OneTrackSong({Info(0, 0), TempoChange(500, 90), Note(1000.4, 1200, 11, 100, 9), Note(1500, 1600, 62, 100, 9)});
  // The channel is held back until a note is listed: the text at 0 ms and the tempo change at 500
  // ms come first without it. Key 11 has no note name, but its Info line counts as the first note,
  // so the Channel line stands before it at 1000 ms.
  song.tracks[0].unnamed_channel = 9;
  song.tracks.push_back(ListedTrack{2, 120.0, {Note(0, 10, 60)}});
  // The final 0 asks for channel 1 to be named, but the only note is past the time limit, so the
  // track shows nothing but its tempo line.
  song.tracks.push_back(ListedTrack{3, 120.0, {Note(2e12, 2e12 + 10, 60)}, 0});
  EXPECT_EQ(Events(song),
            "Tempo\t0ms\tT01\t120.0 bpm\r\n"
            "Info\t0ms\tT01\tTrack name\tPiano\r\n"
            "Info\t500ms\tT01\tTempo change\t90.0 bpm\r\n"
            "Info\t1000ms\tT01\tChannel\tchannel 10\r\n"
            "Info\t1000ms\tT01\tUnlisted note\tkey 11\tlength 200ms\tvelocity 100\r\n"
            "Note\t1500ms\tT01\tC 100ms\td4\tVel 100\r\n"
            "Tempo\t0ms\tT02\t120.0 bpm\r\n"
            "Note\t0ms\tT02\tC 10ms\tc4\tVel 100\r\n"
            "Tempo\t0ms\tT03\t120.0 bpm\r\n");
}

// A note on another channel than the note before it names its channel, so
// that a reader knows the channel of every note; the first note's channel
// needs no line when the first program change named it.
TEST(ListingWriterTest, NamesEveryChangeOfChannelBetweenNotes) {
  // The track has no channel to name, so the first note on channel 9 gets no Channel line. The
  // channels then run 9, 9, 0, 9, 9: only the third and fourth notes differ from the note before
  // them, which gives lines at 20 and 30 ms.
  Song song = OneTrackSong({Note(0, 10, 60, 100, 9), Note(10, 20, 62, 100, 9), Note(20, 30, 64, 100, 0),
                            Note(30, 40, 12, 100, 9), Note(40, 50, 65, 100, 9)});
  EXPECT_EQ(Events(song),
            "Tempo\t0ms\tT01\t120.0 bpm\r\n"
            "Note\t0ms\tT01\tC 10ms\tc4\tVel 100\r\n"
            "Note\t10ms\tT01\tC 10ms\td4\tVel 100\r\n"
            "Info\t20ms\tT01\tChannel\tchannel 1\r\n"
            "Note\t20ms\tT01\tC 10ms\te4\tVel 100\r\n"
            "Info\t30ms\tT01\tChannel\tchannel 10\r\n"
            "Note\t30ms\tT01\tC 10ms\tc0\tVel 100\r\n"
            "Note\t40ms\tT01\tC 10ms\tf4\tVel 100\r\n");
}

TEST(ListingWriterTest, LeavesOutWhatTheFieldsCannotHold) {
  // A late note does not fall back to an Info line as a long one does, because that line would
  // need the same start time. The late text record is dropped and counted too, hence 2 late
  // events.
  Song song = OneTrackSong({Note(0, 10, 60), Note(2e12, 2e12 + 10, 60), Info(3e12, 0)});
  // Track numbers have two digits in the listing, so track 100 is left out whole, its tempo line
  // included, and counted once.
  song.tracks.push_back(ListedTrack{100, 120.0, {Note(0, 10, 60)}});
  ListingStats stats;
  EXPECT_EQ(Events(song, &stats),
            "Tempo\t0ms\tT01\t120.0 bpm\r\nNote\t0ms\tT01\tC 10ms\tc4\tVel 100\r\n");
  EXPECT_EQ(stats.late_events, 2);
  EXPECT_EQ(stats.high_tracks, 1);
}

}  // namespace
}  // namespace midinote::test
