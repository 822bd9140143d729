#include "engine/listing.h"

#include <gtest/gtest.h>

#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/listing_fields.h"
#include "engine/listing_rows.h"
#include "engine/note_table.h"
#include "testing/note_table_rows.h"

namespace tonkari::testing {
namespace {

using Strings = std::vector<std::string>;

// Appends the texts as they are, with no header lines in front: element 0 is already the first
// event line, unlike the input of ReadListing.
Listing Lines(const Strings& lines) {
  Listing listing;
  for (const std::string& line : lines) listing.append(line);
  return listing;
}

// Copies the lines out so that one comparison covers their number, order and text.
Strings LinesOf(const Listing& listing) {
  Strings lines;
  for (size_t i = 0; i < listing.size(); ++i) lines.emplace_back(listing.line(i));
  return lines;
}

// Every value a loop reports.
class RecordedProgress : public Progress {
 public:
  // Keeps the order of the calls too, so a test can tell a skipped or repeated step from a right
  // total.
  void advance(int value) override { values.push_back(value); }
  std::vector<int> values;
};

TEST(Token, UpToTheNextTabOrSpace) {
  const struct {
    // Counted from 1: in "abc def" character 4 is the blank and 5 is the "d", so a start of 5
    // gives "def" and a start of 4 gives an empty token.
    size_t start;
    const char* text;
    const char* token;
  } cases[] = {
      {6, "Note", ""},  // beyond the end
      {1, "abc def", "abc"},
      {4, "abc def", ""},  // a separator at the start
      {5, "abc def", "def"},
      {6, "Note\t1500ms\tT01", "1500ms"},
      {2, "a\tb", ""},
      {3, "xyz", "z"},
  };
  for (const auto& c : cases) EXPECT_EQ(Token(c.start, c.text), c.token) << c.text << " @" << c.start;
}

// Two header lines are enough for success even when no event follows: the result is then an empty
// listing, not an error. The second header needs no line end to count.
TEST(ReadListing, DropsTheTwoHeaderLinesAndTheLineEnds) {
  const struct {
    const char* what;
    std::string text;
    Strings lines;
  } cases[] = {
      {"CR LF", "header 1\r\nheader 2\r\nNote a\r\nTempo b\r\n", {"Note a", "Tempo b"}},
      {"LF alone, last line without an end", "h1\nh2\nx\ny", {"x", "y"}},
      {"an empty event line is kept", "h1\r\nh2\r\n\r\nx\r\n", {"", "x"}},
      {"only the header lines", "h1\r\nh2\r\n", {}},
      {"the second header line without an end", "h1\r\nh2", {}},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    const Result<Listing> listing = ReadListing(in);
    // Has to be an ASSERT, because the next line dereferences the result. The error text is
    // streamed only if the check fails, so a good result is never asked for its error.
    ASSERT_TRUE(listing.ok()) << c.what << ": " << listing.error().message;
    EXPECT_EQ(LinesOf(*listing), c.lines) << c.what;
  }
}

// A line end does not open a second line: "only one line\r\n" still counts as one and is refused,
// while "h1\r\nh2" in the test above counts as two.
TEST(ReadListing, FewerThanTwoLinesIsAnError) {
  for (const char* text : {"", "only one line", "only one line\r\n"}) {
    std::istringstream in(text);
    const Result<Listing> listing = ReadListing(in);
    ASSERT_FALSE(listing.ok()) << '"' << text << '"';
    EXPECT_EQ(listing.error().message, "the listing has fewer than two lines");
  }
}

// Serves `text`, then fails as a file buffer does on a read error.
class FailingBuffer : public std::streambuf {
 public:
  // The read pointers point into this object's own text_, so text_ has to be filled before setg,
  // and a copy of the buffer would still read from the first object's string.
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // Called once the served text is used up. The stream catches the exception and sets its bad bit
  // instead of passing it on, which is how the reader can tell this from a normal end.
  int_type underflow() override { throw std::ios_base::failure("error reading the file"); }

 private:
  std::string text_;
};

// The text stops after a complete event line, so the lines alone look like a whole listing. Only
// the state of the stream shows that more may have followed, and the lines already read must not
// be returned as a success.
TEST(ReadListing, AReadErrorIsNotTheEndOfTheListing) {
  FailingBuffer buffer("h1\r\nh2\r\nNote\t0ms\tT01\r\n");
  std::istream in(&buffer);
  const Result<Listing> listing = ReadListing(in);
  ASSERT_FALSE(listing.ok());
  EXPECT_EQ(listing.error().message, "the listing could not be read to its end");
}

// T03 comes twice but is listed once, at its first place, and without its zero. Progress still
// advances for every line, counted from 1, so the repeated track gives a value as well.
TEST(ListTracks, EachTrackOnceInOrderOfFirstAppearance) {
  RecordedProgress progress;
  const Listing listing = Lines({"Note\t0ms\tT03", "Note\t0ms\tT01", "Note\t0ms\tT03", "Note\t0ms\tT02"});
  EXPECT_EQ(ListTracks(listing, progress), (Strings{"3", "1", "2"}));
  EXPECT_EQ(progress.values, (std::vector<int>{1, 2, 3, 4}));
}

TEST(ListTracks, TrackFieldForms) {
  // Seven lines give four tracks: the first three forms all read as "1", and both the text without
  // digits and the empty line read as "0", which is therefore listed once.
  const Listing listing = Lines({
      "Note\t0ms\tT01\tC 1ms",   // zero-padded
      "Note\t0ms\tT1\tC 1ms",    // a 1 followed by a TAB
      "Note\t0ms\tT 1\tC 1ms",   // a 1 preceded by a blank
      "Note\t0ms\tT12",
      "Text without the field",  // no "ms": characters 4 and 5 ("t ")
      "",                        // an empty line
      "abc42",                   // no "ms": characters 4 and 5
  });
  EXPECT_EQ(ListTracks(listing), (Strings{"1", "12", "0", "42"}));
}

TEST(ListTracks, AnEmptyListingHasNoTrack) {
  RecordedProgress progress;
  EXPECT_TRUE(ListTracks(Listing{}, progress).empty());
  EXPECT_TRUE(progress.values.empty());
}

TEST(ReadEvent, FieldsOfNoteAndTempoLines) {
  const struct {
    const char* line;
    bool tempo;
    double start, length;
    // An underscore and the note's name without its octave, a sharp written as "d": "c#4" gives
    // "_cd". It is empty for a tempo row.
    const char* action;
    double octave;
  } cases[] = {
      {"Note\t1500ms\tT01\tC 250ms\tc#4\tVel 100", false, 1500, 250, "_cd", 4},
      {"Note\t1500ms\tT01\tC 250ms\te5\tVel 100", false, 1500, 250, "_e", 5},
      {"Tempo\t0ms\tT01\t120.0 bpm", true, 0, 0, "", 120},
      {"Tempo\t0ms\tT01\t 90.0 bpm", true, 0, 0, "", 90},
      {"Tempo\t0ms\tT01\t\t90.5 bpm", true, 0, 0, "", 90},               // fraction not read
      {"Note\t1500ms\tT01\tC 250ms c4\tVel 1", false, 1500, 250, "_", 0},  // blank before a 2-char name
      {"Note\t0ms\tT01\tC 250ms\tc10\tVel 1", false, 0, 250, "_c", 1},    // two-digit octave: its first digit
      {"Note\t0ms\tT01\tC 1234567ms\tc4\tVel 1", false, 0, 123456, "_c", 4},  // 6-char duration window
      {"Note\t2.5ms\tT01\tC 1e2ms\td4\tVel 1", false, 2.5, 100, "_d", 4},     // exponent read
      {"Note\tabcms\tT01\tC xx\tg4\tVel 1", false, 0, 0, "_g", 4},            // no numbers give 0
      {"Note\t7ms\tT01\tno capital c\tb3\tVel 1", false, 7, 0, "_b", 3},      // no "C": characters 2-7
      {"Note\t0ms\tT01\tC 5ms\tc-1\tVel 1", false, 0, 5, "_c", 0},           // the octave token is "-"
      {"Note\t0ms\tT01\tC 5ms\tco4\tVel 1", false, 0, 5, "_co", 0},          // the first "o" is the name's
      {"Note\t10ms\tT01\tC 5ms\tTB4\tVel 1", true, 10, 0, "", 0},            // a capital T: a tempo row
      {"Note\t0ms\tT01\tC 1.00000000000000001ms\tc4\tVel 1", false, 0, 1, "_c", 4},  // 15 digits
      {"Tempo\t0ms\tT01\tbpm", true, 0, 0, "", 0},   // tempo window "s\tT" reads 0
      {"Tempo bpm\t0ms\tT01", true, 0, 0, "", 0},     // "bpm" at character 7: reads "Tem"
  };
  // One string serves all the cases, as in CollectNoteRows, so nothing left in it by one line may
  // show up in the fields of the next.
  std::string scratch;
  for (const auto& c : cases) {
    EventFields fields;
    ASSERT_TRUE(ReadEvent(c.line, scratch, fields)) << c.line;
    EXPECT_EQ(fields.tempo, c.tempo) << c.line;
    // Numbers are compared exactly, without a tolerance: "2.5" has to give 2.5 and "1e2" has to
    // give 100.
    EXPECT_EQ(fields.start, c.start) << c.line;
    EXPECT_EQ(fields.length, c.length) << c.line;
    EXPECT_EQ(fields.action, c.action) << c.line;
    EXPECT_EQ(fields.octave, c.octave) << c.line;
  }
}

// The last case marks the limit for "bpm": at character 6 the line is refused, while "Tempo bpm"
// in the test above, with it at character 7, is still read.
TEST(ReadEvent, LinesWithoutFields) {
  std::string scratch;
  for (const char* line : {
           "Control\t0ms\tT01\tC 100ms",          // neither note nor tempo
           "note\t0ms\tT01\tC 100ms\tc4\tVel 1",  // case-sensitive
           "Note\t0ms\tT01\tC 100ms\tc4",         // no "Vel"
           "Tempo\t0ms\tT01\t120.0",              // no "bpm"
           "Tempobpm\t0ms\tT01",                  // "bpm" at character 6: no place for the tempo
       }) {
    // Filled with values that differ from the defaults, so the checks below show that a refused
    // line still clears the tempo flag and the start. Without that, a caller reusing one
    // EventFields could see the previous line's values.
    EventFields fields{true, 1, 2, "_c", 3};  // left from the line before
    EXPECT_FALSE(ReadEvent(line, scratch, fields)) << line;
    EXPECT_FALSE(fields.tempo) << line;
    EXPECT_EQ(fields.start, 0) << line;
  }
}

// The cells are kind, start, length, action, octave and end. The track is not among them, so
// grouping by track shows only in the order of the rows.
std::vector<Strings> AllCells(const NoteTable& table) {
  std::vector<Strings> rows;
  for (const tonkari::NoteRow& row : table.rows) rows.push_back(Cells(table, row));
  return rows;
}

// The rows of track 2 come first because it is chosen first, although the listing opens with track
// 1. They are not sorted by time either: the tempo at 200 stands before the one at 0. Track 1 has
// two usable lines, as its Control line gives no row, so choosing it twice gives four rows.
TEST(CollectNoteRows, GroupedByChosenTrackInListingOrder) {
  const Listing listing = Lines({
      "Tempo\t0ms\tT01\t120.0 bpm",
      "Note\t0ms\tT02\tC 100ms\tc4\tVel 1",
      "Note\t50ms\tT03\tC 100ms\te4\tVel 1",  // track not chosen
      "Note\t100ms\tT01\tC 100ms\td4\tVel 1",
      "Control\t0ms\tT01\tC 100ms",           // neither note nor tempo
      "Tempo\t200ms\tT02\t 60.0 bpm",
  });
  RecordedProgress progress;
  EXPECT_EQ(AllCells(CollectNoteRows(listing, {"2", "1"}, progress)), (std::vector<Strings>{
                                                                          {"N", "0", "100", "_c", "4", "100"},
                                                                          {"T", "200", "", "", "60", ""},
                                                                          {"T", "0", "", "", "120", ""},
                                                                          {"N", "100", "100", "_d", "4", "200"},
                                                                      }));
  EXPECT_EQ(progress.values, (std::vector<int>{0, 1}));  // once per chosen track
  // A track chosen twice gives its rows twice; "01" names the same track as "1".
  EXPECT_EQ(CollectNoteRows(listing, {"01", "1"}).size(), 4u);
}

// The rows of every track, read once, give each choice of tracks the table
// that reading only the chosen tracks gives: the same rows with the same
// track and action indices, and the actions in the same order.
TEST(ListingRows, GiveEveryChoiceTheTableOfItsOwnTracks) {
  const Listing listing = Lines({
      "Tempo\t0ms\tT01\t120.0 bpm",
      "Note\t0ms\tT02\tC 100ms\tc4\tVel 1",
      "Note\t50ms\tT03\tC 100ms\te4\tVel 1",
      "Note\t60ms\tT03\tC 100ms\tc#4\tVel 1",
      "Note\t100ms\tT01\tC 100ms\td4\tVel 1",
      "Control\t0ms\tT01\tC 100ms",
      "Note\t120ms\tT02\tC 100ms\te4\tVel 1",
      "Tempo\t200ms\tT02\t 60.0 bpm",
      "Note\t300ms\tT01\tC 100ms\tc4\tVel 1",
  });
  const ListingRows all(listing);
  for (const Strings& tracks : std::vector<Strings>{
           {"1", "2", "3"}, {"3", "1"}, {"2"}, {"01", "1"}, {"4"}, {"3", "4", "2"}, {}}) {
    const NoteTable expected = CollectNoteRows(listing, tracks);
    RecordedProgress progress;
    const NoteTable taken = all.collect(tracks, progress);
    const auto key = [](const tonkari::NoteRow& row) { return std::tuple(row.track, row.action, row.origin); };
    ASSERT_EQ(taken.size(), expected.size()) << ::testing::PrintToString(tracks);
    for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(key(taken.rows[i]), key(expected.rows[i])) << i;
    EXPECT_EQ(AllCells(taken), AllCells(expected));
    EXPECT_EQ(taken.actions, expected.actions);
    EXPECT_EQ(taken.tracks, tracks);
    EXPECT_EQ(progress.values.size(), tracks.size());
  }
}

}  // namespace
}  // namespace tonkari::testing
