#include "engine/figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/timeline.h"
#include "testing/note_table_rows.h"

namespace tonkari::testing {
namespace {

TEST(HeardNotes, CountsTheNotesBeforeTheTimelineAndMapsTheWalkBack) {
  // At the division 3.0 the 2 ms note is lost: it is counted, never heard.
  NoteTable before = MakeNoteTable({TempoRow(0, 120), NoteRow(0, 300, "_c"), NoteRow(0, 2, "_d"), NoteRow(300, 300, "_e")});
  before.tracks = {"2"};
  NoteTable prepared = before;
  ASSERT_EQ(PrepareTimeline(prepared, 3.0), 1);
  // The prepared rows are the tempo, _c and _e; the walk heard _e only.
  const HeardNotes heard = CountHeard(before.size(), prepared, {false, false, true});
  EXPECT_EQ(heard.notes, 3u);
  EXPECT_EQ(heard.heard, 1u);
  EXPECT_EQ(heard.unheard, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(HeardText(heard), "1 of 3");
  EXPECT_EQ(HeardText(CountHeard(before.size(), prepared, {})), "0 of 3");
}

// An unheard note in the song's real time (listing ms, from where a
// section starts, times the song's ms per listing ms, to whole ms), with its track's name when
// it has one.
TEST(HeardNotes, UnheardLinesGiveSongTimeAndTheTracksName) {
  NoteTable before = MakeNoteTable({TempoRow(0, 72), NoteRow(625, 300, "_c"), NoteRow(0, 2, "_d")});
  before.tracks = {"2"};
  struct Case {
    uint32_t row;
    double scale;
    const char* name;
    double startMs;
    const char* line;
  };
  const Case cases[] = {
      {1, 120.0 / 72, "Violin", 0, "1042 ms, track 2 (Violin), _c5, 500 ms"},
      {1, 1, "", 0, "625 ms, track 2, _c5, 300 ms"},
      {2, 1.5, "<b>", 0, "0 ms, track 2 (<b>), _d5, 3 ms"},
      {1, 120.0 / 72, "", 1000, "2708 ms, track 2, _c5, 500 ms"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnheardLine(before, c.row, 2, c.scale, c.name, c.startMs), c.line);
}

TEST(PlayerNoteNames, AreThoseOfTheNoteHeader) {
  for (const char* name : {"pause", "_c0", "_cd4", "_dd9", "_b10", "_ad10", "_f5"}) EXPECT_TRUE(IsPlayerNoteName(name)) << name;
  for (const char* name : {"_b11", "_c-1", "_c5.5", "_x4", "_c", "c4", "_cd", "", "_e05", "pause1", "_c10 "}) {
    EXPECT_FALSE(IsPlayerNoteName(name)) << name;
  }
}

TEST(ChannelWarnings, SizeAndNoteNames) {
  Channel fits;
  for (int i = 0; i < 32755; ++i) fits.add(i % 2 ? "_c4" : "pause", 1);  // 65511 bytes
  EXPECT_TRUE(ChannelWarnings(fits).empty());
  fits.add("_d4", 1);  // 65513 bytes
  const std::vector<std::string> tooLarge = ChannelWarnings(fits);
  ASSERT_EQ(tooLarge.size(), 1u);
  EXPECT_EQ(tooLarge[0],
            "The channel takes 65513 bytes, more than the 65512 a player file holds: a larger division of duration, "
            "fewer tracks, or the first or last note mode make it smaller.");

  Channel names;
  for (const char* name : {"_c10", "_b13", "pause", "_c13", "_b13"}) names.add(name, 3);
  const std::vector<std::string> unnamed = ChannelWarnings(names);
  ASSERT_EQ(unnamed.size(), 1u);
  EXPECT_EQ(unnamed[0],
            "3 notes of the channel have names that the player's notes.h does not define, the first _b13: "
            "change \"Add octaves:\" to build a player file from it.");
}

}  // namespace
}  // namespace tonkari::testing
