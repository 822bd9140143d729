/*
 * Drives the track list and the conversion list through the form's click handlers and checks their
 * entries, selections, buttons and messages. Each test starts from a freshly opened listing of
 * three tracks. Opening already selects a track, so tests that need no selection clear it first,
 * and the others select the entry they move.
 */
#include <gtest/gtest.h>

#include "testing/model_fixture.h"

namespace tonkari::testing {
namespace {

using Texts = std::vector<std::string>;

class TrackSelectionTest : public ModelTest {
 protected:
  // One note each on tracks 1, 2 and 10: the smallest set in which text order differs from number
  // order.
  void SetUp() override {
    openListing({"Note\t0ms\tT01\tC 1ms\tc4\tVel 1", "Note\t0ms\tT02\tC 1ms\tc4\tVel 1",
                 "Note\t0ms\tT10\tC 1ms\tc4\tVel 1"});
  }
  void expectButtons(bool add, bool del, bool convert) {
    EXPECT_EQ(form->cmdAdd.enabled, add);
    EXPECT_EQ(form->cmddel.enabled, del);
    EXPECT_EQ(form->cmdconvert.enabled, convert);
  }
};

// Compared as text, "10" comes before "2" because '1' sorts before '2'. Moving "2" first and "1"
// second shows that the target list sorts its entries instead of appending them.
TEST_F(TrackSelectionTest, ListsAreSortedAsTextAndMovesKeepThemSorted) {
  EXPECT_EQ(form->lsttracks.items(), (Texts{"1", "10", "2"}));
  expectButtons(true, false, false);
  selectEntry(form->lsttracks, "2");
  form->cmdAdd_Click();
  expectButtons(true, true, true);
  selectEntry(form->lsttracks, "1");
  form->lsttracks_DblClick();
  EXPECT_EQ(form->lsttracks.items(), (Texts{"10"}));
  EXPECT_EQ(form->lsttracks2.items(), (Texts{"1", "2"}));
  EXPECT_EQ(form->lsttracks.selected(), -1);
  EXPECT_EQ(form->lsttracks2.selected(), -1);
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(TrackSelectionTest, SeveralSelectedTracksMoveAtOnce) {
  // The move removes entries from the back of selection(). Were entry 0 removed first, "2" would
  // slip from index 2 to 1 and the second removal would miss it, so the indexes are given here in
  // falling order to check that this does not matter.
  form->lsttracks.selectAll({2, 0});  // "2" and "1"
  form->cmdAdd_Click();
  EXPECT_EQ(form->lsttracks.items(), (Texts{"10"}));
  EXPECT_EQ(form->lsttracks2.items(), (Texts{"1", "2"}));
  EXPECT_TRUE(form->lsttracks.selection().empty() && form->lsttracks2.selection().empty());
  expectButtons(true, true, true);
  form->lsttracks2.selectAll({0, 1});
  form->cmddel_Click();
  EXPECT_EQ(form->lsttracks.items(), (Texts{"1", "10", "2"}));
  EXPECT_TRUE(form->lsttracks2.empty());
  expectButtons(true, false, false);
}

TEST_F(TrackSelectionTest, EmptyingAListDisablesItsButton) {
  for (const char* t : {"1", "10", "2"}) {
    selectEntry(form->lsttracks, t);
    form->cmdAdd_Click();
  }
  expectButtons(false, true, true);
  // While "10" stays in the conversion list, both its button and the convert button must remain
  // enabled.
  for (const char* t : {"2", "1"}) {
    selectEntry(form->lsttracks2, t);
    form->cmddel_Click();
    expectButtons(true, true, true);
  }
  // Taking out the last entry disables both, and the add button stays enabled as its list is full
  // again.
  selectEntry(form->lsttracks2, "10");
  form->lsttracks2_DblClick();
  expectButtons(true, false, false);
  EXPECT_EQ(form->lsttracks.items(), (Texts{"1", "10", "2"}));
}

TEST_F(TrackSelectionTest, NothingSelectedShowsAMessageAndChangesNothing) {
  form->lsttracks.select(-1);  // Open selected the melody track
  form->cmdAdd_Click();
  selectEntry(form->lsttracks, "1");
  form->cmdAdd_Click();
  form->cmddel_Click();  // "1" is in lsttracks2 but not selected
  // Three clicks but two messages: the middle one has a selection and moves "1" silently.
  ASSERT_EQ(host->messages.size(), 2u);
  EXPECT_EQ(host->messages[0].text, "No item selected.");
  EXPECT_EQ(host->messages[0].title, "No item selected");
  EXPECT_EQ(host->messages[0].icon, Icon::Exclamation);
  EXPECT_EQ(host->messages[1].text, "No item selected, you must choose tracks for the conversion.");
  // The handler for the conversion list passes no title, so the message carries the default one.
  EXPECT_EQ(host->messages[1].title, "Tonkari MIDI Converter");
  EXPECT_EQ(host->messages[1].icon, Icon::Exclamation);
  EXPECT_EQ(form->lsttracks.items(), (Texts{"10", "2"}));
  EXPECT_EQ(form->lsttracks2.items(), (Texts{"1"}));
  expectButtons(true, true, true);
}

// The double-click handlers test for an empty list before calling the click handler, which would
// otherwise show its message.
TEST_F(TrackSelectionTest, DoubleClickOnAnEmptyListDoesNothing) {
  form->lsttracks2_DblClick();
  EXPECT_TRUE(host->messages.empty());
  form->lsttracks.select(-1);  // Open selected the melody track
  form->lsttracks_DblClick();  // not empty, nothing selected: the message
  EXPECT_EQ(host->messages.size(), 1u);
}

// Open selects the melody track, so that ">" moves it; nothing moves by
// itself, and the drum track says what it is.
TEST_F(TrackSelectionTest, OpenSelectsTheMelodyTrack) {
  // Track 10 has the highest note, c8, but plays on channel 10 and counts as drums. The selection
  // therefore falls on track 2 with its c5, which stands at index 2 of the sorted list.
  openListing({"Info\t0ms\tT10\tChannel\tchannel 10", "Note\t0ms\tT10\tC 500ms\tc8\tVel 1",
               "Note\t0ms\tT01\tC 500ms\tc3\tVel 1", "Note\t0ms\tT02\tC 500ms\tc5\tVel 1"});
  EXPECT_EQ(form->lsttracks.items(), (Texts{"1", "10", "2"}));
  EXPECT_EQ(form->lsttracks.selection(), (std::vector<int>{2}));
  EXPECT_TRUE(form->lsttracks2.empty());
  expectButtons(true, false, false);
  EXPECT_EQ(form->detailsOf("10")->role, TrackRole::kDrum);
  EXPECT_EQ(form->detailsOf("1")->role, TrackRole::kBass);
  form->cmdAdd_Click();
  EXPECT_EQ(form->lsttracks2.items(), (Texts{"2"}));
  EXPECT_TRUE(host->messages.empty());
}

// Track 2 is moved first so that both lists hold entries of the old file when the second one
// opens. Both must be emptied, and the buttons return to their state after a first open.
TEST_F(TrackSelectionTest, NewOpenListsOnlyTheNewFilesTracksInTheTrackList) {
  selectEntry(form->lsttracks, "2");
  form->cmdAdd_Click();
  openListing({"Note\t0ms\tT05\tC 1ms\tc4\tVel 1"}, "Other.mid");
  EXPECT_EQ(form->lsttracks.items(), (Texts{"5"}));
  EXPECT_TRUE(form->lsttracks2.empty());
  expectButtons(true, false, false);
  EXPECT_TRUE(form->Frame1.enabled);
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter (Other)");
}

}  // namespace
}  // namespace tonkari::testing
