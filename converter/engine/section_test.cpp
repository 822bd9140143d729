#include "engine/section.h"

#include <gtest/gtest.h>

#include "engine/conversion.h"
#include "testing/note_table_rows.h"

namespace tonkari {
namespace {

using testing::Cells;
using testing::MakeNoteTable;
using testing::NoteRow;
using testing::TempoRow;
using Rows = std::vector<std::vector<std::string>>;

Rows AllCells(const NoteTable& table) {
  Rows rows;
  for (const tonkari::NoteRow& row : table.rows) rows.push_back(Cells(table, row));
  return rows;
}

TEST(ReadSection, ReadsSecondsAndEmptyBounds) {
  const struct {
    const char* from;
    const char* to;
    Section section;
  } cases[] = {
      {"", "", {}},
      {"12", "", {12, std::nullopt}},
      {" 1.5 ", "95.5", {1.5, 95.5}},
      {"", ".5", {0, 0.5}},
      {"0", "3.", {0, 3}},
  };
  for (const auto& c : cases) {
    const Result<Section> section = ReadSection(c.from, c.to);
    ASSERT_TRUE(section) << c.from << "|" << c.to << ": " << section.error().message;
    EXPECT_EQ(*section, c.section) << c.from << "|" << c.to;
  }
}

TEST(ReadSection, RefusesWhatIsNoTimeOfTheSong) {
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"abc", "", "From must be a number of seconds, such as 95.5, not \"abc\"."},
      {"", "1e3", "To must be a number of seconds, such as 95.5, not \"1e3\"."},
      {"1,5", "", "From must be a number of seconds, such as 95.5, not \"1,5\"."},
      {"1.2.3", "", "From must be a number of seconds, such as 95.5, not \"1.2.3\"."},
      {"-1", "", "From must not be negative."},
      {"", "-0.5", "To must not be negative."},
      {"10", "10", "To must be later than From."},
      {"10", "5", "To must be later than From."},
      {"", "0", "To must be later than From."},
  };
  for (const auto& c : cases) {
    const Result<Section> section = ReadSection(c.from, c.to);
    ASSERT_FALSE(section) << c.from << "|" << c.to;
    EXPECT_EQ(section.error().message, c.message);
  }
}

// At 60 beats per minute a second of the song is 500 ms of the listing.
const NoteTable kSong = MakeNoteTable({
    TempoRow(0, 60),
    NoteRow(0, 500, "_c"),     // ends at From
    NoteRow(250, 500, "_d"),   // crosses From
    NoteRow(500, 250, "_e"),   // starts at From
    NoteRow(600, 1000, "_f"),  // crosses To
    TempoRow(700, 30),         // inside: kept, moved
    NoteRow(1250, 100, "_g"),  // starts at To
    TempoRow(1400, 90),        // after To
});

TEST(CutSection, LeavesOutCutsAndMovesTheRows) {
  NoteTable table = kSong;
  CutSection(table, {1, 2.5});
  // The crossing notes now start at 0, the one cut at From shorter than
  // the one that starts there: it comes first.
  EXPECT_EQ(AllCells(table), (Rows{{"T", "0", "", "", "60", ""},
                                   {"N", "0", "250", "_d", "3", "250"},
                                   {"N", "0", "250", "_e", "3", "250"},
                                   {"N", "100", "650", "_f", "3", "750"},
                                   {"T", "200", "", "", "30", ""}}));
}

TEST(CutSection, FromAloneKeepsTheEndAndAnEarlierTempoTakesEffectAtFrom) {
  NoteTable table = MakeNoteTable({TempoRow(0, 120), NoteRow(0, 3000, "_c"), TempoRow(1000, 60),
                                   NoteRow(2500, 1000, "_d")});
  CutSection(table, {2, std::nullopt});
  EXPECT_EQ(AllCells(table), (Rows{{"T", "0", "", "", "120", ""},
                                   {"T", "0", "", "", "60", ""},
                                   {"N", "0", "1000", "_c", "3", "1000"},
                                   {"N", "500", "1000", "_d", "3", "1500"}}));
  NoteTable whole = kSong;
  CutSection(whole, {});
  EXPECT_EQ(AllCells(whole), AllCells(kSong));
}

TEST(CheckSection, RefusesASectionPastTheEnd) {
  // The last note ends at 1600 ms of the listing: 3.2 s.
  EXPECT_DOUBLE_EQ(SongSeconds(kSong), 3.2);
  EXPECT_EQ(SectionStartMs(kSong, {1.0004, std::nullopt}), 500);
  EXPECT_FALSE(CheckSection(kSong, {3.1, 3.2}));
  EXPECT_FALSE(CheckSection(kSong, {}));
  const struct {
    Section section;
    const char* message;
  } cases[] = {
      {{3.2, std::nullopt}, "From lies past the end of the song (3.2 s)."},
      {{5, 6}, "From lies past the end of the song (3.2 s)."},
      {{0, 3.3}, "To lies past the end of the song (3.2 s)."},
  };
  for (const auto& c : cases) {
    const std::optional<Error> refusal = CheckSection(kSong, c.section);
    ASSERT_TRUE(refusal) << c.message;
    EXPECT_EQ(refusal->message, c.message);
  }
}

// The whole conversion of a section: its notes from 0 on, the unheard ones
// placed in the song, a refusal changing nothing.
TEST(ConvertSection, TheChannelStartsAtFrom) {
  Listing listing;
  for (const char* line : {"Tempo\t0ms\tT01\t120.0 bpm", "Note\t0ms\tT01\tC 900ms\tc4\tVel 1",
                           "Note\t1000ms\tT01\tC 300ms\te4\tVel 1", "Note\t1000ms\tT01\tC 300ms\tg4\tVel 1",
                           "Note\t1500ms\tT01\tC 600ms\tc5\tVel 1"}) {
    listing.append(line);
  }
  ConversionSettings settings{{"1"}, 100, 2, PolyMode::kFirstNote, {1, 2}};
  const Result<Conversion> conversion = Convert(listing, settings);
  ASSERT_TRUE(conversion) << conversion.error().message;
  EXPECT_EQ(conversion->notes.noteCount(), 3u);
  EXPECT_EQ(conversion->heard.notes, 3u);
  EXPECT_EQ(conversion->sectionStartMs, 1000);
  // Steps of 100 ms: e4 (the first of the chord) from step 1, c5 from step
  // 6 (a lone note sounds half its length), the last step 10 at To.
  std::vector<std::pair<std::string, int>> pairs;
  for (const ChannelPair& pair : conversion->channel.pairs) {
    pairs.emplace_back(conversion->channel.note(pair), pair.duration);
  }
  EXPECT_EQ(pairs, (std::vector<std::pair<std::string, int>>{{"_e6", 2}, {"pause", 3}, {"_c7", 2}, {"pause", 3}}));
  ASSERT_EQ(conversion->heard.unheard.size(), 1u);
  EXPECT_EQ(UnheardLine(conversion->notes, conversion->heard.unheard[0], 2, 1, "", conversion->sectionStartMs),
            "1000 ms, track 1, _g6, 300 ms");

  settings.section = {3, std::nullopt};
  const Result<Conversion> refused = Convert(listing, settings);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "From lies past the end of the song (2.1 s).");
}

}  // namespace
}  // namespace tonkari
