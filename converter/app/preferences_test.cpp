// What the window remembers between runs: the recent files and its placement,
// through the user's preferences.
#include <gtest/gtest.h>

#include "app/recent_files.h"
#include "app/window_placement.h"
#include "testing/model_fixture.h"

namespace tonkari::testing {
namespace {

using Paths = std::vector<std::string>;

// Traced: after a, b, c the list is c, b, a; adding a again moves it to the front, giving a, c, b.
// With d and e it holds five, and f pushes out b, the oldest.
TEST(RecentFiles, KeepsTheNewestFiveOnceEachAndSavesThem) {
  InMemoryPreferences store;
  RecentFiles recent(store);
  for (const char* path : {"/a.mid", "/b.mid", "/c.mid", "/a.mid", "/d.mid", "/e.mid", "/f.mid"}) recent.add(path);
  EXPECT_EQ(recent.paths(), (Paths{"/f.mid", "/e.mid", "/d.mid", "/a.mid", "/c.mid"}));
  EXPECT_EQ(RecentFiles(store).paths(), recent.paths());  // what the next start reads

  // No save call is needed: each change reaches the store at once, and the remaining paths close
  // up in their order.
  recent.remove("/d.mid");
  recent.remove("/f.mid");
  EXPECT_EQ(RecentFiles(store).paths(), (Paths{"/e.mid", "/a.mid", "/c.mid"}));
}

// Slots 2 to 5 hold an empty path, a line break, invalid UTF-8 and a duplicate; each is skipped.
// Slot 6 is not read even though only one path is left, so the limit applies to slot numbers and
// not to good entries.
TEST(RecentFiles, AForeignOrDamagedStoreGivesOnlyWhatCanBePaths) {
  InMemoryPreferences store;
  store.write("RecentFiles/1", "/ok.mid");
  store.write("RecentFiles/2", "");
  store.write("RecentFiles/3", "/bad\nline.mid");
  store.write("RecentFiles/4", "/not-utf8-\xff.mid");
  store.write("RecentFiles/5", "/ok.mid");
  store.write("RecentFiles/6", "/beyond-five.mid");
  EXPECT_EQ(RecentFiles(store).paths(), (Paths{"/ok.mid"}));
}

// The index counts from 0 but the caption from 1. A single & marks the menu's access key, so one
// in the file name is doubled to be shown; the folder is left out.
TEST(RecentFiles, MenuCaptionsNumberTheNameAndShowItsAmpersand) {
  EXPECT_EQ(RecentFileCaption(0, "/music/Rock & Roll.mid"), "&1 Rock && Roll.mid");
  EXPECT_EQ(RecentFileCaption(4, "song.mid"), "&5 song.mid");
}

TEST(WindowPlacement, ReadsWhatWasWrittenAndNothingElse) {
  InMemoryPreferences store;
  EXPECT_EQ(ReadWindowPlacement(store), std::nullopt);
  const WindowPlacement placement{{-8, 20, 900, 700}, true};
  WriteWindowPlacement(store, placement);
  EXPECT_EQ(ReadWindowPlacement(store), placement);
  // A placement is exactly five numbers: x, y, width, height and a flag of 0 or 1. Width and
  // height must be above zero and within a limit that 700000 exceeds, and 99999999999 does not fit
  // in 32 bits. A negative x, as in -8 above, is valid.
  for (const char* damaged : {"", "1 2 3", "1 2 3 4 5 6", "1 2 0 700 0", "1 2 900 -5 0", "1 2 900 700 2",
                              "a b c d e", "1 2 900 700000 0", "1 2 99999999999 700 0"}) {
    store.write("Window/Placement", damaged);
    EXPECT_EQ(ReadWindowPlacement(store), std::nullopt) << damaged;
  }
}

// Size is cut to the screen first, then the position is moved: x 3000 with width 800 becomes 1366
// - 800 = 566, while width 1920 shrinks to 1366 and leaves only x 0.
TEST(WindowPlacement, AFrameIsMovedAndShrunkIntoTheScreen) {
  const ScreenRect screen{0, 0, 1366, 728};
  const struct {
    ScreenRect saved, shown;
  } cases[] = {
      {{100, 50, 800, 600}, {100, 50, 800, 600}},     // fits: unchanged
      {{3000, 50, 800, 600}, {566, 50, 800, 600}},    // on a screen no longer there
      {{-500, -40, 800, 600}, {0, 0, 800, 600}},      // above and left of it
      {{10, 10, 1920, 1080}, {0, 0, 1366, 728}},      // from a larger screen
  };
  for (const auto& c : cases) EXPECT_EQ(FittedInto(c.saved, screen), c.shown) << c.saved.x;
  // The screen's own left edge is the limit, not zero: on a screen that starts at 1366, a frame
  // saved at x 0 moves to 1366.
  EXPECT_EQ(FittedInto({0, 0, 800, 600}, {1366, 0, 1920, 1040}), (ScreenRect{1366, 0, 800, 600}));
}

const std::vector<std::string> kOneNote = {"Tempo\t0ms\tT01\t120.0 bpm", "Note\t0ms\tT01\tC 500ms\tc4\tVel 100"};

using RecentFilesMenuTest = ModelTest;

TEST_F(RecentFilesMenuTest, AnOpenedSongComesFirstAndOpensAgainFromTheMenu) {
  openListing(kOneNote, "First.mid");
  openListing(kOneNote, "Second.mid");
  const std::string second = (root() / "music" / "Second.mid").string();
  const std::string first = (root() / "music" / "First.mid").string();
  EXPECT_EQ(form->recentFiles.paths(), (Paths{second, first}));
  EXPECT_EQ(RecentFiles(host->preferences()).paths(), form->recentFiles.paths());

  // Menu indexes count from 0, newest first, so 1 is First.mid; opening it moves it ahead of
  // Second.mid.
  form->mnuRecent_Click(1);
  EXPECT_EQ(host->openRequests.size(), 2u);  // no dialog for a recent file
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter (First)");
  EXPECT_EQ(form->recentFiles.paths(), (Paths{first, second}));
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(RecentFilesMenuTest, AFileNoLongerThereIsSaidAndTakenOff) {
  openListing(kOneNote, "Gone.mid");
  const std::string gone = (root() / "music" / "Gone.mid").string();
  // Deleted after it was opened, so only the click on the menu entry can notice.
  fs::remove(gone);
  form->mnuRecent_Click(0);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "The file " + gone + " is no longer there; it is taken off the recent files.");
  EXPECT_EQ(host->messages[0].icon, Icon::Exclamation);
  EXPECT_TRUE(form->recentFiles.paths().empty());
  EXPECT_TRUE(RecentFiles(host->preferences()).paths().empty());
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter (Gone)");  // the open song stays

  form->mnuRecent_Click(3);  // past the list: nothing happens
  EXPECT_EQ(host->messages.size(), 1u);
}

// The tool ends with status 1, so the open fails after a file was chosen: choosing alone must not
// put a path on the list.
TEST_F(RecentFilesMenuTest, AFileThatIsNoSongIsNotRemembered) {
  setTool("exit 1");
  chooseFile("Broken.mid");
  form->mnuOpen_Click();
  EXPECT_TRUE(form->recentFiles.paths().empty());
}

}  // namespace
}  // namespace tonkari::testing
