// Reading MIDI files built in memory: note pairing, timing, track numbering,
// tempo and info records.

#include <gtest/gtest.h>

#include "midi_builder.h"
#include "smf_file.h"
#include "song.h"
#include "song_rows.h"

namespace midinote::test {
namespace {

// One file built in memory and the notes it must list. A wrong row order fails the case as much as
// a wrong time does, since the two vectors are compared element by element.
struct TimingCase {
  // Becomes the suffix of the test's name, so it must be unique within the list and hold only
  // letters, digits and underscores.
  std::string name;
  Bytes file;
  // Each row is track number, key, start and end, the times rounded to whole milliseconds; rows go
  // track by track, in the order of each track's records.
  std::vector<NoteRow> notes;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in failure output; without
// it the whole struct would be dumped as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

// Where no tempo is set, a quarter note lasts 500 ms, so 96 ticks at division 96 are 500 ms. A
// negative high byte in the division means SMPTE time: 0xe728 is 25 frames of 40 ticks, or 1000
// ticks a second, so 960 ticks are 960 ms whatever the tempo. 0xe301 is 29.97 frames of one tick,
// so 30 ticks last 30 * 1001 / 30 = 1001 ms. In the mid-song tempo case the second 96 ticks take
// 250 ms, which ends the held key 64 at 750.
std::vector<TimingCase> TimingCases() {
  return {
      {"RunningStatusAndVelocityZeroOff",
       Smf(0, 96,
           {Track().On(0, 0, 60).Raw(96, {62, 100}).Raw(0, {60, 0}).Raw(96, {62, 0}).End()}),
       {{1, 60, 0, 500}, {1, 62, 500, 1000}}},
      {"VelocityOneIsANote",
       Smf(0, 96, {Track().On(0, 0, 60).Raw(96, {0x90, 60, 0}).On(0, 0, 60, 1).Off(96, 0, 60).End()}),
       {{1, 60, 0, 500}, {1, 60, 500, 1000}}},
      // Sysex and escape events of any length are skipped; the running
      // status survives them.
      {"SysexAndEscapeSkipped",
       Smf(0, 96,
           {Track()
                .On(0, 0, 60)
                .Raw(0, {0xf0, 3, 0x7e, 0x7f, 0xf7})
                .Raw(0, {0xf7, 2, 0xf8, 0xfa})
                .Raw(96, {60, 0})
                .End()}),
       {{1, 60, 0, 500}}},
      {"OverlappingSamePitchEndsFirstInFirstOut",
       Smf(0, 480, {Track().On(0, 0, 60).On(240, 0, 60).Off(240, 0, 60).Off(480, 0, 60).End()}),
       {{1, 60, 0, 500}, {1, 60, 250, 1000}}},
      {"OffAndOnAgainAtOneTickGivesZeroLengthNote",
       Smf(0, 96,
           {Track().On(96, 0, 60).Raw(0, {0x90, 60, 0}).On(0, 0, 60).Off(96, 0, 60).End()}),
       {{1, 60, 500, 500}, {1, 60, 500, 1000}}},
      {"TempoChangeMidSong",
       Smf(0, 96,
           {Track()
                .Tempo(0, 500000)
                .On(0, 0, 60)
                .On(0, 0, 64)
                .Tempo(96, 250000)
                .Off(0, 0, 60)
                .On(0, 0, 62)
                .Off(96, 0, 62)
                .Off(0, 0, 64)
                .End()}),
       {{1, 60, 0, 500}, {1, 64, 0, 750}, {1, 62, 500, 750}}},
      {"Smpte25FpsIgnoresTempo",
       Smf(1, 0xe728, {Track().Tempo(0, 1000000).On(0, 0, 60).Off(960, 0, 60).End()}),
       {{1, 60, 0, 960}}},
      {"Smpte2997Fps", Smf(1, 0xe301, {Track().On(0, 0, 60).Off(30, 0, 60).End()}),
       {{1, 60, 0, 1001}}},
      {"Format0ChannelsAreTracks",
       Smf(0, 96, {Track().On(0, 9, 36).On(0, 0, 60).Off(96, 0, 60).Off(0, 9, 36).End()}),
       {{1, 60, 0, 500}, {10, 36, 0, 500}}},
      {"Format1TempoMapFromConductorTrack",
       Smf(1, 480,
           {Track().Tempo(0, 1000000).Tempo(480, 500000).End(),
            Track().On(0, 0, 60).Off(960, 0, 60).End()}),
       {{2, 60, 0, 1500}}},
      {"Format2TracksAreSeparateSequences",
       Smf(2, 480,
           {Track().Tempo(0, 1000000).On(0, 0, 60).Off(480, 0, 60).End(),
            Track().On(0, 0, 60).Off(480, 0, 60).End()}),
       {{1, 60, 0, 1000}, {2, 60, 0, 500}}},
      {"SoundingNoteEndsWithTrack", Smf(0, 96, {Track().On(0, 0, 60).End(96)}),
       {{1, 60, 0, 500}}},
  };
}

class TimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(TimingTest, ListsNotesWithRealMilliseconds) {
  ReadResult result = ReadMidi(GetParam().file);
  ASSERT_TRUE(result.ok) << result.error.Message();
  // Holds for the odd but valid cases too: a note still sounding at the end of its track, or one
  // of zero length, must not raise a warning.
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(NoteRows(result.song), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimingTest, ::testing::ValuesIn(TimingCases()),
                         [](const auto& info) { return info.param.name; });

// 100 notes of one tick (5.208 ms) each: times are rounded only when listed,
// so the last note starts at round(99 ticks) and not at 99 rounded ticks.
TEST(ReadMidiTest, NoRoundingDrift) {
  Track track;
  // The first argument is the delta from the previous event, so note i runs from tick i to tick i
  // + 1, and each note's end shares its tick with the next note's start.
  for (int i = 0; i < 100; ++i) track.On(0, 0, 60).Off(1, 0, 60);
  ReadResult result = ReadMidi(Smf(0, 96, {track.End()}));
  ASSERT_TRUE(result.ok);
  std::vector<NoteRow> notes = NoteRows(result.song);
  ASSERT_EQ(notes.size(), 100u);
  // 99 * 500 / 96 = 515.625 gives 516 and 100 * 500 / 96 = 520.83 gives 521. Adding up ticks
  // already rounded to 5 ms would give 495 and 500.
  EXPECT_EQ(notes.back(), (NoteRow{1, 60, 516, 521}));
}

TEST(ReadMidiTest, OpeningTempoIsTheLastAtTickZeroAndLaterChangesGoWithFirstTrack) {
  Bytes file = Smf(1, 480,
                   {Track().Tempo(0, 600000).Tempo(0, 400000).Tempo(480, 1000000).End(),
                    Track().On(0, 0, 60).Off(960, 0, 60).End(),
                    Track().On(0, 0, 62).Off(960, 0, 62).End()});
  ReadResult result = ReadMidi(file);
  ASSERT_TRUE(result.ok) << result.error.Message();
  // The conductor chunk has no notes and is left out, yet it still counts in the numbering, so the
  // listed tracks are 2 and 3. The assertion also guards the indexing below.
  ASSERT_EQ(result.song.tracks.size(), 2u);
  const ListedTrack& first = result.song.tracks[0];
  const ListedTrack& second = result.song.tracks[1];
  EXPECT_EQ(first.number, 2);
  EXPECT_EQ(second.number, 3);
  // 60,000,000 / 400,000 us per quarter = 150 bpm; the 600,000 set earlier at the same tick has no
  // effect.
  EXPECT_DOUBLE_EQ(first.opening_bpm, 150.0);
  EXPECT_DOUBLE_EQ(second.opening_bpm, 150.0);
  ASSERT_EQ(first.records.size(), 2u);
  // Records stand in time order: the note starts at 0 and the change comes 480 ticks later, at 400
  // ms.
  EXPECT_EQ(first.records[1].kind, RecordKind::kTempoChange);
  EXPECT_DOUBLE_EQ(first.records[1].start_ms, 400.0);
  EXPECT_DOUBLE_EQ(first.records[1].bpm, 60.0);
  // Just the note: the change applies to the whole song and is listed once, with the first listed
  // track, not repeated in each.
  EXPECT_EQ(second.records.size(), 1u);
  // Both notes span the change: 480 ticks at 400 ms per quarter and 480 at 1000 ms end at 1400 ms.
  EXPECT_EQ(NoteRows(result.song), (std::vector<NoteRow>{{2, 60, 0, 1400}, {3, 62, 0, 1400}}));
}

// Times already follow each sequence's own tempo, so every track opens with
// the song's tempo and a sequence that opens at another one lists it as a
// change; otherwise converting such tracks together would rescale them.
TEST(ReadMidiTest, Format2SequencesShareTheSongsOpeningTempo) {
  Bytes file = Smf(2, 480,
                   {Track().Tempo(0, 500000).On(0, 0, 60).Off(480, 0, 60).End(),
                    Track().Tempo(0, 1000000).On(0, 0, 64).Off(480, 0, 64).End()});
  ReadResult result = ReadMidi(file);
  ASSERT_TRUE(result.ok) << result.error.Message();
  ASSERT_EQ(result.song.tracks.size(), 2u);
  const ListedTrack& first = result.song.tracks[0];
  const ListedTrack& second = result.song.tracks[1];
  EXPECT_DOUBLE_EQ(first.opening_bpm, 120.0);
  EXPECT_DOUBLE_EQ(second.opening_bpm, 120.0);
  ASSERT_EQ(first.records.size(), 1u);  // the note only
  ASSERT_EQ(second.records.size(), 2u);
  // The change and the note both start at 0 ms, and the change must come first.
  EXPECT_EQ(second.records[0].kind, RecordKind::kTempoChange);
  EXPECT_DOUBLE_EQ(second.records[0].start_ms, 0.0);
  EXPECT_DOUBLE_EQ(second.records[0].bpm, 60.0);
  EXPECT_EQ(NoteRows(result.song), (std::vector<NoteRow>{{1, 60, 0, 500}, {2, 64, 0, 1000}}));
}

TEST(ReadMidiTest, OpeningTempoIs120WhenNoneStandsAtTickZero) {
  ReadResult result = ReadMidi(Smf(0, 96, {Track().On(0, 0, 60).Tempo(96, 1000000).Off(96, 0, 60).End()}));
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.song.tracks.size(), 1u);
  EXPECT_DOUBLE_EQ(result.song.tracks[0].opening_bpm, 120.0);
  // The first 96 ticks take the default 500 ms and the next 96 take 1000 ms. The later tempo must
  // not reach back to become the opening one.
  EXPECT_EQ(NoteRows(result.song), (std::vector<NoteRow>{{1, 60, 0, 1500}}));
}

// A record holds an index into its own track's texts, so the lookup must use the same track. Tempo
// changes are a kind of their own and do not appear here.
std::vector<std::string> InfoTexts(const ListedTrack& track) {
  std::vector<std::string> texts;
  for (const Record& record : track.records) {
    if (record.kind == RecordKind::kInfo) texts.push_back(track.texts[record.text]);
  }
  return texts;
}

TEST(ReadMidiTest, InfoEventsStayWithTheirTrackAndChannel) {
  Bytes file = Smf(0, 96,
                   {Track()
                        .Meta(0, 0x03, "Song\ttitle\r\n")
                        .Meta(0, 0x05, std::string(300, 'x'))  // capped at 200
                        .Raw(0, {0xc1, 5})
                        .Raw(0, {0xc2, 7})  // channel 3 has no notes: not listed
                        .Raw(0, {0xff, 0x58, 4, 6, 3, 24, 8})
                        .On(0, 3, 60)
                        .On(0, 1, 60)
                        .Off(96, 1, 60)
                        .Off(0, 3, 60)
                        .End()});
  ReadResult result = ReadMidi(file);
  ASSERT_TRUE(result.ok);
  // Channels with notes, in channel order: tracks[0] is channel 2 and tracks[1] is channel 4,
  // although channel 4 sounds first in the file.
  ASSERT_EQ(result.song.tracks.size(), 2u);
  // Events without a channel (name, lyric, time signature) go to the first listed track. The tab
  // inside the title becomes "?", since tabs separate the fields, and the line break at its end is
  // dropped. The time signature stores its denominator as a power of two: 6 and 3 give 6/8.
  EXPECT_EQ(InfoTexts(result.song.tracks[0]),
            (std::vector<std::string>{"Track name\tSong?title", "Lyric\t" + std::string(200, 'x'),
                                      "Program change\tchannel 2\tprogram 5", "Time signature\t6/8"}));
  EXPECT_TRUE(InfoTexts(result.song.tracks[1]).empty());
}

// The reader keeps only what the listing can show, so that a file of
// millions of events in no listed track takes no memory for them: a track
// without notes keeps only its tempo events, and when the channels of a
// format 0 file are the tracks, the events of channels without notes go.
TEST(ReadSmfTest, KeepsOnlyTheEventsTheListingShows) {
  Track no_notes = Track().Meta(0, 0x03, "Conductor").Tempo(0, 400000);
  // None of these may reach the items: the expected count for this chunk is 0, while its one tempo
  // stays.
  for (int i = 0; i < 1000; ++i) no_notes.Raw(0, {0xc0, 5});
  const Track channels = Track()
                             .Meta(0, 0x03, "Piano")
                             .Raw(0, {0xc0, 1})
                             .Raw(0, {0xc1, 2})  // channel 2 has no notes
                             .On(0, 0, 60)
                             .Off(96, 0, 60)
                             .End();
  const struct {
    std::string what;
    Bytes file;
    bool by_channel;  // the channels are the tracks
    // One entry per chunk, in file order. Read as a chunk, the piano track gives 4 items (name,
    // two program changes, one note) and 3 texts; read by channel, the program change of channel 2
    // goes, leaving 3 and 2.
    std::vector<std::size_t> items, texts, tempos;  // of each chunk
  } cases[] = {
      {"format 1", Smf(1, 96, {no_notes.End(), channels}), false, {0, 4}, {0, 3}, {1, 0}},
      {"format 0 of one chunk", Smf(0, 96, {channels}), true, {3}, {2}, {0}},
      {"format 0 of two chunks, read as format 1", Smf(0, 96, {channels, no_notes.End()}), false, {4, 0}, {3, 0},
       {0, 1}},
  };
  for (const auto& c : cases) {
    SmfFile file;
    Warnings warnings;
    Diagnostic error;
    ASSERT_TRUE(ReadSmf(c.file, &file, &warnings, &error)) << c.what;
    std::vector<std::size_t> items, texts, tempos;
    NotePairing pairing;
    TrackEvents events;  // reused as the lister reuses it
    for (const TrackData& track : file.tracks) {
      // The choice follows how the file is read, not its format field: a format 0 file with two
      // chunks keeps events by chunk.
      const TrackKeep keep = c.by_channel ? TrackKeep::ForChannels(track.survey) : TrackKeep::ForChunk(track.survey);
      // Second pass over the same bytes: ReadSmf gave the chunk's bounds and its survey, and the
      // events are read here from c.file, which must still be alive.
      ReadTrackEvents(ByteCursor{c.file.data(), track.data_begin, track.data_end}, track.survey, keep, pairing,
                      &events);
      // A note counts once, its on and off events being paired into a single item.
      items.push_back(events.items.size());
      texts.push_back(events.texts.size());
      // Tempos come from ReadSmf's track data and not from the events, so a chunk whose items are
      // all dropped still has them.
      tempos.push_back(track.tempos.size());
    }
    EXPECT_EQ(items, c.items) << c.what;
    EXPECT_EQ(texts, c.texts) << c.what;
    EXPECT_EQ(tempos, c.tempos) << c.what;
  }
}

TEST(ReadMidiTest, TracksWithoutNotesAreNotListed) {
  Bytes file = Smf(1, 96,
                   {Track().Meta(0, 0x03, "Conductor").End(), Track().Meta(0, 0x03, "Empty").End(),
                    Track().Meta(0, 0x03, "Piano").On(0, 0, 60).Off(96, 0, 60).End()});
  ReadResult result = ReadMidi(file);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.song.tracks.size(), 1u);
  // The number is the chunk's place in the file, not its place in the list.
  EXPECT_EQ(result.song.tracks[0].number, 3);
  EXPECT_EQ(InfoTexts(result.song.tracks[0]),
            (std::vector<std::string>{"Track name\tPiano"}));
}

struct ChannelCase {
  std::string name;
  Bytes file;
  // Channels count from 0 here, and -1 means that the track has none unnamed. There is one entry
  // per listed track, so chunks without notes have no entry.
  std::vector<int> unnamed;  // each listed track's unnamed channel
};

void PrintTo(const ChannelCase& c, std::ostream* out) { *out << c.name; }

// Just two events decide: the track's first note and its first program change. With 0xc1 before
// 0xc0 and a note on channel 0, the first change names channel 1, so 0 stays unnamed although its
// own change also precedes the note. A change in another chunk does not count either. When
// channels are the tracks, the list runs in channel order 0, 4, 9, and channel 4, which has no
// change, gives 4.
std::vector<ChannelCase> ChannelCases() {
  return {
      {"ProgramChangeBeforeTheNotesNamesTheirChannel",
       Smf(1, 96, {Track().Raw(0, {0xc2, 40}).On(0, 2, 60).Off(96, 2, 60).End()}), {-1}},
      {"NoProgramChange", Smf(1, 96, {Track().On(0, 3, 60).Off(96, 3, 60).End()}), {3}},
      {"ProgramChangeAfterTheFirstNote",
       Smf(1, 96, {Track().On(0, 0, 60).Raw(0, {0xc0, 40}).Off(96, 0, 60).On(0, 0, 62).Off(96, 0, 62).End()}),
       {0}},
      {"FirstProgramChangeOfAnotherChannel",
       Smf(1, 96, {Track().Raw(0, {0xc1, 5}).Raw(0, {0xc0, 40}).On(0, 0, 60).Off(96, 0, 60).End()}), {0}},
      {"LaterNotesOfOtherChannelsDoNotCount",
       Smf(1, 96, {Track().Raw(0, {0xc0, 40}).On(0, 0, 60).On(0, 9, 36).Off(96, 0, 60).Off(0, 9, 36).End()}),
       {-1}},
      {"EachTrackOnItsOwn",
       Smf(1, 96,
           {Track().Raw(0, {0xc0, 40}).End(), Track().On(0, 0, 60).Off(96, 0, 60).End(),
            Track().Raw(0, {0xc9, 0}).On(0, 9, 36).Off(96, 9, 36).End()}),
       {0, -1}},
      // Channels listed as tracks: each takes only the program changes of its own channel.
      {"Format0ChannelsAsTracks",
       Smf(0, 96,
           {Track().Raw(0, {0xc9, 0}).Raw(0, {0xc0, 40}).On(0, 0, 60).On(0, 9, 36).On(0, 4, 64).Off(96, 0, 60)
                .Off(0, 9, 36).Off(0, 4, 64).End()}),
       {-1, 4, -1}},
  };
}

class UnnamedChannelTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(UnnamedChannelTest, IsTheFirstNotesChannelUnlessTheFirstProgramChangeNamedIt) {
  ReadResult result = ReadMidi(GetParam().file);
  ASSERT_TRUE(result.ok) << result.error.Message();
  std::vector<int> unnamed;
  for (const ListedTrack& track : result.song.tracks) unnamed.push_back(track.unnamed_channel);
  // Comparing whole vectors also checks how many tracks were listed.
  EXPECT_EQ(unnamed, GetParam().unnamed);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnnamedChannelTest, ::testing::ValuesIn(ChannelCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace midinote::test
