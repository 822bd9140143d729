// Damaged files: what is repaired with a warning, and what is an error.
// Offsets: the MThd chunk takes bytes 0-13, so the first MTrk header starts
// at 14 and its data at 22.

#include <gtest/gtest.h>

#include "midi_builder.h"
#include "song.h"
#include "song_rows.h"

namespace midinote::test {
namespace {

// Three events of four bytes each, so as the first track it fills bytes 22-33. No tempo is set, so
// its 96 ticks, at the 96 ticks per quarter note these files use, last 500 ms: the end time most
// cases expect.
const Track kOneNote = Track().On(0, 0, 60).Off(96, 0, 60).End();

// Joins the parts as they are and adjusts no length or count, so a case can put together a header
// and chunks that contradict each other.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes bytes;
  for (const Bytes& part : parts) Append(bytes, part);
  return bytes;
}

struct RepairCase {
  std::string name;
  Bytes file;
  // The full list in the reader's order: a missing, extra or swapped warning fails the case.
  std::vector<std::string> warnings;
  // Each row holds track number (from 1), key, start ms and end ms.
  std::vector<NoteRow> notes;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. A failure then shows the case name instead of a dump of the struct.
void PrintTo(const RepairCase& c, std::ostream* out) { *out << c.name; }

// A warning's offset points at the field concerned: 4 for the MThd length, 8 for the format, 10
// for the track count, 18 for the first MTrk length. An event that is cut short is reported at its
// delta time (22 + 4 = 26 for a second event), but an ignored tempo event at its status byte (22 +
// 1 = 23).
std::vector<RepairCase> RepairCases() {
  // The lost velocity byte still counts in the length of 8 that the case declares for these 7
  // bytes, so the shortened chunk and the cut event each give a warning.
  Bytes cut_note = Track().On(0, 0, 60).Raw(96, {0x80, 60}).data();  // last byte missing
  // In MissingEndOfTrack the last event is at tick 192, or 1000 ms, and key 62, which is never
  // released, ends there. In HeaderLengthThatMisalignsIsIgnored a length of 22 would put the next
  // chunk at 8 + 22 = 30, inside the track data at 22-33; with 6 the reader finds MTrk at 14.
  return {
      {"UnknownChunkSkipped",
       Concat({Header(0, 1, 96), Chunk("Junk", {1, 2, 3}), kOneNote.Chunk()}),
       {"unknown chunk skipped (Junk chunk, byte offset 14)"},
       {{1, 60, 0, 500}}},
      {"TrackLengthPastEndOfFileIsClamped",
       Concat({Header(0, 1, 96), Chunk("MTrk", kOneNote.data(), 0x0100003b)}),
       {"chunk length 16777275 runs past the end of the file; cut to 12 (MTrk chunk, track 1, "
        "byte offset 18)"},
       {{1, 60, 0, 500}}},
      // The file ends inside the note-off: the note ends at the last event read.
      {"TruncatedInsideEvent",
       Concat({Header(0, 1, 96), Chunk("MTrk", cut_note, cut_note.size() + 1)}),
       {"chunk length 8 runs past the end of the file; cut to 7 (MTrk chunk, track 1, byte "
        "offset 18)",
        "track data ends inside an event; the track stops there (MTrk chunk, track 1, byte "
        "offset 26)"},
       {{1, 60, 0, 0}}},
      {"MissingEndOfTrack",
       Concat({Header(0, 1, 96), Track().On(0, 0, 60).On(96, 0, 62).Off(96, 0, 60).Chunk()}),
       {"track has no End of Track event (MTrk chunk, track 1, byte offset 34)"},
       {{1, 60, 0, 1000}, {1, 62, 500, 1000}}},
      // The length leaves out the End of Track, whose 4 bytes then stand
      // where the next chunk would start.
      {"TrackLengthTooShort",
       Concat({Header(1, 1, 96), Chunk("MTrk", kOneNote.data(), 8)}),
       {"track has no End of Track event (MTrk chunk, track 1, byte offset 30)",
        "4 unreadable bytes skipped (byte offset 30)"},
       {{1, 60, 0, 500}}},
      {"HugeMetaLengthStopsTrack",
       Concat({Header(0, 1, 96),
               Track().On(0, 0, 60).Off(96, 0, 60).Raw(0, {0xff, 0x01, 0xff, 0xff, 0xff, 0x7f, 'x'}).Chunk()}),
       {"track data ends inside an event; the track stops there (MTrk chunk, track 1, byte "
        "offset 30)"},
       {{1, 60, 0, 500}}},
      {"Format0WithSeveralTracksReadAsFormat1",
       Smf(0, 96, {kOneNote, Track().On(0, 5, 64).Off(96, 5, 64).End()}),
       {"format 0 file holds 2 tracks; read as format 1 (MThd chunk, byte offset 8)"},
       {{1, 60, 0, 500}, {2, 64, 0, 500}}},
      // A header length of 22 would skip into the track chunk.
      {"HeaderLengthThatMisalignsIsIgnored",
       Concat({Chunk("MThd", {0, 0, 0, 1, 0, 96}, 22), kOneNote.Chunk()}),
       {"header length 22 does not fit the file; 6 used (MThd chunk, byte offset 4)"},
       {{1, 60, 0, 500}}},
      {"TrackCountDiffersFromHeader", Concat({Header(1, 3, 96), kOneNote.Chunk()}),
       {"header announces 3 tracks, the file holds 1 (MThd chunk, byte offset 10)"},
       {{1, 60, 0, 500}}},
      {"UnreadableBytesBeforeNextTrack",
       Concat({Header(1, 2, 96), kOneNote.Chunk(), Bytes(5, 0), kOneNote.Chunk()}),
       {"5 unreadable bytes skipped (byte offset 34)"},
       {{1, 60, 0, 500}, {2, 60, 0, 500}}},
      {"TempoEventOfWrongSizeIgnored",
       Smf(0, 96, {Track().Raw(0, {0xff, 0x51, 2, 1, 2}).On(0, 0, 60).Off(96, 0, 60).End()}),
       {"tempo event of 2 bytes ignored (MTrk chunk, track 1, byte offset 23)"},
       {{1, 60, 0, 500}}},
  };
}

// A fault repeated many times is shown a few times, then counted, after
// the last one shown of its kind.
TEST(WarningsTest, RepeatedWarningsOfAKindAreCounted) {
  Bytes file = Header(1, 1, 96);
  // An empty chunk is 8 bytes, so the twelve fill bytes 14-109 and the track data starts at 110 +
  // 8 = 118. The first tempo event then has its status byte at 119.
  for (int i = 0; i < 12; ++i) Append(file, Chunk("Junk", {}));
  Track track;
  for (int i = 0; i < 25; ++i) track.Raw(0, {0xff, 0x51, 2, 1, 2});
  Append(file, track.On(0, 0, 60).Off(96, 0, 60).End().Chunk());
  const std::vector<std::string> lines = WarningMessages(ReadMidi(file));
  // Two kinds, each with its shown lines and one counting line. The indices and counts below hold
  // for a kShownPerKind of 10: 12 - 10 = 2 and 25 - 10 = 15 are left to count, and the second kind
  // starts at index 11.
  ASSERT_EQ(lines.size(), 2 * Warnings::kShownPerKind + 2);
  EXPECT_EQ(lines[0], "unknown chunk skipped (Junk chunk, byte offset 14)");
  EXPECT_EQ(lines[10], "\u2026 and 2 more like this");
  EXPECT_EQ(lines[11], "tempo event of 2 bytes ignored (MTrk chunk, track 1, byte offset 119)");
  EXPECT_EQ(lines[21], "\u2026 and 15 more like this");

  Warnings many;
  int built = 0;
  for (int i = 0; i < 1'000'010; ++i) {
    // The first argument is the kind, the same on each pass although the text changes with i. The
    // text comes from a callback so that it is built only for a warning that is kept.
    many.Add("chunk length", [&] {
      ++built;
      return Diagnostic{"chunk length " + std::to_string(i), "MTrk", 1, 0};
    });
  }
  EXPECT_EQ(built, 10);  // the others cost a count only
  EXPECT_EQ(many.kept().size(), Warnings::kShownPerKind);
  EXPECT_EQ(many.Lines().back(), "\u2026 and 1,000,000 more like this");
}

class RepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairTest, ReadsWithOneWarningPerRepair) {
  ReadResult result = ReadMidi(GetParam().file);
  // Stops the case here, so that a refused file shows its error message and not a list of
  // mismatched warnings and notes.
  ASSERT_TRUE(result.ok) << result.error.Message();
  EXPECT_EQ(WarningMessages(result), GetParam().warnings);
  EXPECT_EQ(NoteRows(result.song), GetParam().notes);
}

// The case name becomes part of the test name, so it must be unique in the list and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RepairTest, ::testing::ValuesIn(RepairCases()),
                         [](const auto& info) { return info.param.name; });

struct ErrorCase {
  std::string name;
  Bytes file;
  // The whole message, with the place in brackets at its end.
  std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

// The chunk length is the true one, so the error comes from the events alone. The first byte given
// is at offset 22.
Bytes OneTrack(std::initializer_list<std::uint8_t> data) {
  return Concat({Header(0, 1, 96), Chunk("MTrk", Bytes(data))});
}

std::vector<ErrorCase> ErrorCases() {
  // The SMPTE cases split the division into two bytes: 0xf060 is frame rate 0xf0, or -16, which is
  // not a valid one, while 0xe700 is a valid -25 with 0 ticks per frame. In
  // StatusByteInsideChannelMessage the bytes at 22-24 are delta time, status and key, so the 0x80
  // found in place of the velocity is at 25.
  return {
      {"EmptyFile", {}, "not a Standard MIDI File: no MThd header (byte offset 0)"},
      {"TextFile", Bytes{'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'},
       "not a Standard MIDI File: no MThd header (byte offset 0)"},
      {"HeaderCutShort", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1},
       "header too short (MThd chunk, byte offset 8)"},
      {"HeaderLengthBelowSix", Chunk("MThd", {0, 0, 0, 1, 0, 96}, 4),
       "header too short (MThd chunk, byte offset 8)"},
      {"UnknownFormat", Header(3, 1, 96), "unknown format 3 (MThd chunk, byte offset 8)"},
      {"ZeroDivision", Header(0, 1, 0),
       "division of 0 ticks per quarter note (MThd chunk, byte offset 12)"},
      {"SmpteBadFrameRate", Header(0, 1, 0xf060),
       "SMPTE division with invalid frame rate -16 (valid: -24, -25, -29, -30) (MThd chunk, byte "
       "offset 12)"},
      {"SmpteZeroTicksPerFrame", Header(0, 1, 0xe700),
       "SMPTE division with 0 ticks per frame (MThd chunk, byte offset 12)"},
      {"NoTrackChunk", Header(0, 1, 96), "no MTrk chunk in the file (byte offset 14)"},
      {"DataByteWithoutRunningStatus", OneTrack({0, 60, 100}),
       "data byte 0x3c with no running status (MTrk chunk, track 1, byte offset 23)"},
      {"VariableLengthOverFourBytes", OneTrack({0xff, 0xff, 0xff, 0xff, 0x00, 0xff, 0x2f, 0}),
       "variable-length number longer than 4 bytes (MTrk chunk, track 1, byte offset 22)"},
      {"UndefinedStatusByte", OneTrack({0, 0xf4}),
       "undefined status byte 0xf4 (MTrk chunk, track 1, byte offset 23)"},
      {"StatusByteInsideChannelMessage", OneTrack({0, 0x90, 60, 0x80}),
       "status byte 0x80 where a data byte of 0x90 was expected (MTrk chunk, track 1, byte "
       "offset 25)"},
      // The second track's data starts at 22 + 12 + 8 = 42.
      {"ErrorNamesTheTrack",
       Concat({Header(1, 2, 96), kOneNote.Chunk(), Chunk("MTrk", {0, 0xc0, 0x90})}),
       "status byte 0x90 where a data byte of 0xc0 was expected (MTrk chunk, track 2, byte "
       "offset 44)"},
  };
}

class ReadErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReadErrorTest, SaysWhatAndWhere) {
  ReadResult result = ReadMidi(GetParam().file);
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.error.Message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadErrorTest, ::testing::ValuesIn(ErrorCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace midinote::test
