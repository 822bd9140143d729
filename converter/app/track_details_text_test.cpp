/*
 * Compares the details line with the exact text expected for tracks that lack a name, an
 * instrument, notes or a role, and for no details at all.
 */
#include "app/track_details_text.h"

#include <gtest/gtest.h>

namespace tonkari {
namespace {

// The rows without a TrackRole leave the role at its default, and their text must carry no role
// word. One note takes the singular, while 0 and 2 take the plural.
TEST(TrackDetailsText, ShowsWhatIsKnownOfTheTrack) {
  const struct {
    TrackDetails details;
    std::string text;
  } cases[] = {
      {{"1", "Melody", "Flute", 12, "c4", "g#5"}, "Melody \u00b7 Flute \u00b7 12 notes, c4\u2013g#5"},
      {{"2", "", "Drums", 3, "c2", "f#2"}, "Drums \u00b7 3 notes, c2\u2013f#2"},
      {{"3", "Bass", "", 2, "e1", "e1"}, "Bass \u00b7 2 notes, e1\u2013e1"},
      {{"6", "Bell", "", 1, "a4", "a4"}, "Bell \u00b7 1 note, a4\u2013a4"},
      // No notes: no range.
      {{"4", "Title", "", 0, "", ""}, "Title \u00b7 0 notes"},
      {{"5", "", "", 0, "", ""}, "0 notes"},
      {{"6", "Cl\u00e9 n\u00b01", "Acoustic Grand Piano", 2, "a0", "c8"},
       "Cl\u00e9 n\u00b01 \u00b7 Acoustic Grand Piano \u00b7 2 notes, a0\u2013c8"},
      // The role comes first, so that a narrow list still shows it.
      {{"7", "Tune", "Flute", 2, "c4", "d4", TrackRole::kMelody}, "Melody track \u00b7 Tune \u00b7 Flute \u00b7 2 notes, c4\u2013d4"},
      {{"8", "", "Drums", 1, "c2", "c2", TrackRole::kDrum}, "Drum track \u00b7 Drums \u00b7 1 note, c2\u2013c2"},
      {{"9", "", "", 1, "c2", "c2", TrackRole::kBass}, "Bass track \u00b7 1 note, c2\u2013c2"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrackDetailsText(&c.details), c.text) << c.details.track;
}

// Null gives an empty text, unlike a track of which nothing is known, which still gives "0 notes".
TEST(TrackDetailsText, NoDetailsNoText) { EXPECT_EQ(TrackDetailsText(nullptr), ""); }

}  // namespace
}  // namespace tonkari
