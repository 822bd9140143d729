// The bundled MIDI files: expectations from testdata/midi/SOURCES.md, and
// every listing line read back field by field as the converter reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "listing_fields.h"
#include "listing_writer.h"
#include "song.h"

namespace midinote::test {
namespace {

// A file that cannot be opened yields an empty vector; nothing is reported here.
std::vector<std::uint8_t> ReadBytes(const std::string& name) {
  std::ifstream in(std::string(TONKARI_MIDI_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One row serves both suites below; a row that is not readable is checked for its refusal alone.
struct CorpusCase {
  std::string file;
  bool readable;
  double last_end_ms;  // time of the last note end; < 0 when not stated
  int notes;           // < 0 when not stated
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a failing case
// instead of raw bytes.
void PrintTo(const CorpusCase& c, std::ostream* out) { *out << c.file; }

// A value of -1 skips its check, while 0 is a real expectation: test-empty.mid must be readable
// and list no note.
std::vector<CorpusCase> CorpusCases() {
  return {
      {"test-c-major-scale.mid", true, 4000, 8},
      {"test-2-tracks-type-0.mid", true, 4500, -1},
      {"test-2-tracks-type-1.mid", true, 4500, -1},
      {"test-2-tracks-type-2.mid", true, -1, -1},
      {"test-note-on-velocity.mid", true, 4500, -1},
      {"test-running-status-metaevent.mid", true, 4000, 8},
      {"test-multichannel-chords-0.mid", true, 4000, -1},
      {"test-all-gm-percussion.mid", true, 137250, 183},
      {"test-vlq-4-byte.mid", true, 4000, 8},
      {"test-non-midi-track.mid", true, 4000, 8},
      {"test-empty.mid", true, -1, 0},
      {"test-corrupt-file-missing-byte.mid", true, 4000, 8},
      {"test-not-a-midi-file.mid", false, -1, -1},
      {"MIDIOkFormat0.mid", true, 2000, -1},
      {"MIDIBadHeaderSMTPE.mid", false, -1, -1},
      {"MIDIBadTrackLength.mid", true, 2000, -1},
      {"MIDIBadHeaderLength.mid", true, 2000, -1},  // the events of MIDIOkFormat0
      {"music21-test05.mid", true, 7242.188, -1},
      {"music21-test09.mid", true, 135624.943, -1},
      {"music21-test10.mid", true, 10098.48, -1},
      {"music21-test11.mid", true, 10590.147, -1},
      {"music21-test16.mid", true, 736.458, -1},
      {"music21-cs1-1pre.mid", true, 129521.122, -1},
      {"music21-k525MIDIMvt1.mid", true, 326263.52, -1},
      {"ce3k-smpte25.mid", true, 4800, 5},
  };
}

class CorpusTest : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(CorpusTest, MatchesSourcesExpectations) {
  const CorpusCase& expected = GetParam();
  ReadResult result = ReadMidi(ReadBytes(expected.file));
  ASSERT_EQ(result.ok, expected.readable) << result.error.Message();
  if (!result.ok) return;
  int notes = 0;
  // Stays at -1 when no note is found, so a case that states an end time then fails.
  double last_end_ms = -1;
  for (const ListedTrack& track : result.song.tracks) {
    for (const Record& record : track.records) {
      if (record.kind != RecordKind::kNote) continue;
      ++notes;
      // Records go by start time, so a long note can end after ones that start later; the last
      // record need not hold the last end.
      last_end_ms = std::max(last_end_ms, record.end_ms);
    }
  }
  if (expected.notes >= 0) {
    EXPECT_EQ(notes, expected.notes);
  }
  if (expected.last_end_ms >= 0) {
    EXPECT_NEAR(last_end_ms, expected.last_end_ms, 0.001);
  }
}

// What the converter reads from a listing line, in comparable form.
struct ReadBack {
  double track;
  double start;
  // The bpm on a tempo line, whose name is empty; the duration on a note line.
  double duration_or_bpm;
  std::string name;
  // Exact comparison of doubles works because the expected values are whole numbers.
  bool operator==(const ReadBack&) const = default;
};

void PrintTo(const ReadBack& read, std::ostream* out) {
  *out << "{T" << read.track << " " << read.start << " " << read.duration_or_bpm << " " << read.name
       << "}";
}

// Key 60 gives "c", a tab and "o4", since 60 / 12 - 1 = 4. Keys below 12 would give octave -1; the
// caller skips them.
std::string Transcribed(int key) {
  static const char* kLetters[] = {"c", "cd", "d", "dd", "e", "f", "fd", "g", "gd", "a", "ad", "b"};
  return std::string(kLetters[key % 12]) + "\to" + std::to_string(key / 12 - 1);
}

// The note and tempo lines the song should give, as the converter reads them:
// times count at 120 bpm of the whole opening bpm W that the tempo line shows.
std::vector<ReadBack> ExpectedReadBack(const Song& song) {
  std::vector<ReadBack> lines;
  for (const ListedTrack& track : song.tracks) {
    double number = track.number;
    // The 0.05 lifts a tempo just under a whole number: 119.96 becomes 120, but 119.94 stays 119.
    // Anything above 999 counts as 999.
    double whole_bpm = std::floor(std::min(track.opening_bpm, 999.0) + 0.05);
    lines.push_back({number, 0, whole_bpm, ""});
    for (const Record& record : track.records) {
      long long start = std::llround(record.start_ms * whole_bpm / 120);
      // The rounded start is taken from the rounded end, rather than rounding the length itself.
      // At 100 bpm a note from 500 to 1000 ms runs from 417 to 833, so it lasts 416, where 500 ms
      // alone would round to 417.
      long long duration = std::llround(record.end_ms * whole_bpm / 120) - start;
      // Tempo changes after the opening also stop here, so the listing must not show them on lines
      // that begin with "Tempo" or "Note".
      if (record.kind != RecordKind::kNote || record.key < 12 || duration > 999999) continue;
      lines.push_back({number, double(start), double(duration), Transcribed(record.key)});
    }
  }
  return lines;
}

// A class of its own, so that it can be instantiated with the readable cases alone.
class ReadBackTest : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(ReadBackTest, ListingReadsBackFieldByField) {
  ReadResult result = ReadMidi(ReadBytes(GetParam().file));
  ASSERT_TRUE(result.ok) << result.error.Message();
  std::ostringstream out;
  WriteListing(result.song, GetParam().file, out);
  std::string listing = out.str();
  // Guarantees that the search for a line end in the loop below always finds one.
  ASSERT_TRUE(listing.ends_with("\r\n"));

  std::vector<ReadBack> read;
  double group_track = -1;
  std::size_t line_number = 0;
  for (std::size_t at = 0, end; at < listing.size(); at = end + 2) {
    end = listing.find("\r\n", at);
    std::string_view line(listing.data() + at, end - at);
    // Lines are split at the CR LF pair, so this catches a CR or LF standing alone inside one.
    ASSERT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
    ASSERT_LT(line.size(), 32768u);
    // The two heading lines belong to no track, but their line ends and length have been checked
    // above.
    if (++line_number <= 2) continue;
    if (line.starts_with("Tempo")) {
      // A tempo line opens a group and sets the track that the lines after it must match. Until
      // the first one, the value is -1, which no track number equals.
      group_track = TrackField(line);
      read.push_back({group_track, TempoStart(line), TempoBpm(line), ""});
      continue;
    }
    // Every line carries the time and track fields of its group's track.
    ASSERT_EQ(TrackField(line), group_track) << line;
    if (line.starts_with("Note")) {
      read.push_back({TrackField(line), NoteStart(line), NoteDuration(line), NoteName(line)});
    }
  }
  // Order counts too: tracks and their notes must come out in the order of the song.
  EXPECT_EQ(read, ExpectedReadBack(result.song));
}

// GoogleTest allows only letters, digits and underscores in case names. Dropping the four
// characters of ".mid" and replacing the rest turns "test-vlq-4-byte.mid" into "test_vlq_4_byte";
// two files must not end up with the same name.
std::string CaseName(const ::testing::TestParamInfo<CorpusCase>& info) {
  std::string name = info.param.file.substr(0, info.param.file.size() - 4);
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return name;
}

// Refused files have no song to write, and the read-back test asserts that reading succeeds.
std::vector<CorpusCase> ReadableCases() {
  std::vector<CorpusCase> cases = CorpusCases();
  std::erase_if(cases, [](const CorpusCase& c) { return !c.readable; });
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusTest, ::testing::ValuesIn(CorpusCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Files, ReadBackTest, ::testing::ValuesIn(ReadableCases()), CaseName);

}  // namespace
}  // namespace midinote::test
