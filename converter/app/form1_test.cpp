/*
 * Drives the main window's model through a scripted host: each test prepares a listing or a tool
 * script, queues the file to choose, calls a handler and reads back controls, tables and recorded
 * messages. Yields are the way into a running command: a function set as onYield looks at the
 * model, or calls another handler, while Open or a progress loop is still at work. Many tests
 * first plant values a conversion would have left, since only then does a cleared caption or a
 * disabled button prove anything. The helpers ExpectEnabling and ExpectEverythingEmpty state the
 * window's condition after Open in one line.
 */
#include <gtest/gtest.h>

#include "testing/model_fixture.h"

namespace tonkari::testing {
namespace {

// Three event lines on two tracks; the tests below count on both numbers, as list1.size() of 3, a
// progress range of 3 and the entries "1" and "2".
const std::vector<std::string> kTwoTracks = {
    "Tempo\t0ms\tT01\t120.0 bpm",
    "Note\t0ms\tT01\tC 500ms\tc4\tVel 100",
    "Note\t500ms\tT02\tC 250ms\te4\tVel 90",
};

// Enabled state of the controls that Open switches, in one line per case.
struct Enabling {
  // Filled by position in the tests, so the order counts: {true, false, false, true, false} means
  // only cmdAdd and Frame1 are enabled.
  bool cmdAdd, cmddel, cmdconvert, Frame1, mnuSave;
};

void ExpectEnabling(const Form1& f, Enabling want) {
  EXPECT_EQ(f.cmdAdd.enabled, want.cmdAdd);
  EXPECT_EQ(f.cmddel.enabled, want.cmddel);
  EXPECT_EQ(f.cmdconvert.enabled, want.cmdconvert);
  EXPECT_EQ(f.Frame1.enabled, want.Frame1);
  EXPECT_EQ(f.mnuSave.enabled, want.mnuSave);
  // Never switched by Open.
  for (const Control* c : {&f.Frame3, &f.Frame4, &f.Frame5, &f.cmdplayer, &f.mnu_file, &f.mnuAbout})
    EXPECT_TRUE(c->enabled) << c->caption;
}

void ExpectEverythingEmpty(const Form1& f) {
  EXPECT_TRUE(f.list1.empty());
  // list2, list4 and List3 are references into form.conversion, so these lines check that the
  // conversion was reset too.
  EXPECT_TRUE(f.list2.empty());
  EXPECT_TRUE(f.list4.empty());
  EXPECT_TRUE(f.listnotes().empty());
  EXPECT_TRUE(f.List3.empty());
  for (const TextList* l : {&f.Combo1, &f.lsttracks, &f.lsttracks2}) EXPECT_TRUE(l->empty());
}

using Form1Test = ModelTest;

TEST_F(Form1Test, WindowOpens) {
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter v3.2");
  ExpectEnabling(*form, {false, false, false, false, false});
  EXPECT_TRUE(form->opt1.checked);
  EXPECT_TRUE(form->opt_asm.checked);
  EXPECT_FALSE(form->opt_c.checked);
  EXPECT_EQ(form->txtduree.caption, "3.0");
  EXPECT_EQ(form->txtoct.caption, "2");
  EXPECT_EQ(form->txtsize.caption, "0 octet");
  EXPECT_FALSE(form->lblprogress.visible);
  EXPECT_FALSE(form->progressBar.visible);
  // The bar's range before any beginProgress has set one.
  EXPECT_EQ(form->progressBar.max, 100);
  EXPECT_TRUE(form->midiBaseName.empty());
  EXPECT_TRUE(form->lsttracks.sorted());
  // Combo1 keeps the order in which tracks are added, while lsttracks sorts them.
  EXPECT_FALSE(form->Combo1.sorted());
}

TEST_F(Form1Test, OpenListsTheTracksOfAValidFile) {
  // A leftover figure, so that "0 octet" below shows Open resetting it and not just the initial
  // caption.
  form->txtsize.caption = "7 octet";
  openListing(kTwoTracks);
  ExpectEnabling(*form, {true, false, false, true, false});
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter (Song)");
  EXPECT_EQ(form->list1.size(), 3u);
  EXPECT_EQ(form->list1.line(0), kTwoTracks[0]);  // from the third line on, without CR LF
  EXPECT_EQ(form->lsttracks.items(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(form->txtsize.caption, "0 octet");
  // The copy of the MIDI file is gone after the intake, while the tool's listing stays in the work
  // folder.
  EXPECT_FALSE(fs::exists(work() / "temp.mid"));
  EXPECT_TRUE(fs::exists(work() / "temp.txt"));
  EXPECT_EQ(host->spawned, std::vector<std::string>{"midinote.exe temp.mid temp.txt"});
  EXPECT_EQ(host->currentFolder(), work().string());
  EXPECT_TRUE(host->messages.empty());
  EXPECT_FALSE(host->busy);
  EXPECT_FALSE(form->progressBar.visible);

  ASSERT_EQ(host->openRequests.size(), 1u);
  const FileDialogRequest& dialog = host->openRequests[0];
  EXPECT_EQ(dialog.title, "Open MIDI file");
  EXPECT_EQ(dialog.filter, "MIDI files (*.mid;*.midi)|*.mid;*.midi|All files (*.*)|*.*");
  EXPECT_EQ(dialog.defaultExt, "mid");
  // No song has been chosen before, so the dialog starts in the root folder.
  EXPECT_EQ(dialog.initialFolder, root().string());
}

TEST_F(Form1Test, OpenGivesTheToolACopyOfTheChosenFile) {
  // The script saves temp.mid under another name before it writes the listing, because the intake
  // removes temp.mid afterwards. The three lines are two header lines and one event line, enough
  // for a listing that is accepted.
  setTool("copy temp.mid copy.bin\nwrite $2 \"a\\r\\nb\\r\\nNote\\r\\n\"");
  chooseFile("Song.mid");
  form->mnuOpen_Click();
  std::ifstream copy(work() / "copy.bin");
  std::string bytes;
  std::getline(copy, bytes);
  EXPECT_EQ(bytes, "MThd");
}

TEST_F(Form1Test, ListingWithOnlyItsHeaderLinesChangesNothingVisible) {
  openListing(kTwoTracks);
  form->mnuSave.enabled = true;  // as after a Convert
  openListing({}, "Other.mid");
  // Add and Delete go off before the intake starts, and only a listing with events turns Add on
  // again. Frame1 and Save keep their state, here on from the first Open and from the line above.
  ExpectEnabling(*form, {false, false, false, true, true});
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter (Song)");
  ExpectEverythingEmpty(*form);
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(Form1Test, CancelAfterASuccessfulOpenLeavesNoFileLoaded) {
  openListing(kTwoTracks);
  // Tables a conversion left.
  form->list2.rows.emplace_back();
  form->list4.push_back({0, 1});
  form->List3.add("_c4", 12);
  form->mnuSave.enabled = true;
  form->mnuOpen_Click();  // no answer queued: cancel
  ExpectEverythingEmpty(*form);
  // Unlike a listing without events, a cancel also turns Frame1 and Save off.
  ExpectEnabling(*form, {false, false, false, false, false});
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter (Song)");
  EXPECT_TRUE(host->messages.empty());
}

// What the MIDI-to-text tool found wrong with the file shows in one line in
// view (the first finding and how many more), all of it as the line's
// warning, also when the file gives no tracks; the next file's Open, and any
// Open, takes it away with the figures of the song before.
TEST_F(Form1Test, OpenShowsTheToolsWarningsAndClearsTheFiguresOfTheSongBefore) {
  // The doubled backslashes leave \n for the tool script to turn into line ends. Of the four lines
  // three begin with WARNING: and count as findings; "reading on" does not, so the caption shows
  // the first and "(and 2 more)".
  const std::string warnings =
      "WARNING: chunk length 8672 runs past the end of the file (MTrk chunk, track 2, byte offset 767)\\n"
      "reading on\\nWARNING: track data ends inside an event\\nWARNING: header announces 6 tracks\\n";
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"tracks", kTwoTracks}, Case{"no events", {}}}) {
    SCOPED_TRACE(c.what);
    setListing(c.lines);
    // The findings go to the tool's error stream and the listing to its output file, so each case
    // gives both in one run.
    setTool("write stderr \"" + warnings + "\"\ncopy ../listing.txt $2");
    form->txtheard.caption = "789 of 1387";  // figures a conversion left
    // Planted beside the caption: the new caption is written from conversion.heard, so "0 of 0"
    // needs the conversion itself to be reset.
    form->conversion.heard.notes = 1387;
    form->txtrepeats.caption = "Repeated notes merged: 12";
    form->txtsize.warning = "The channel takes 70000 bytes";
    chooseFile("Damaged.mid");
    form->mnuOpen_Click();
    EXPECT_TRUE(host->messages.empty());
    EXPECT_TRUE(form->lblwarnings.visible);
    EXPECT_EQ(form->lblwarnings.caption,
              "This file is damaged: chunk length 8672 runs past the end of the file (MTrk chunk, track 2, byte "
              "offset 767) (and 2 more)");
    EXPECT_EQ(form->lblwarnings.warning,
              "chunk length 8672 runs past the end of the file (MTrk chunk, track 2, byte offset 767)\n"
              "track data ends inside an event\nheader announces 6 tracks");
    // With no events the track list is empty, yet the warning line above is still shown.
    EXPECT_EQ(form->lsttracks.count(), static_cast<int>(c.lines.size() > 0 ? 2 : 0));
    EXPECT_EQ(form->txtheard.caption, "0 of 0");
    EXPECT_EQ(form->conversion.heard.notes, 0u);
    EXPECT_EQ(form->txtrepeats.caption, "Repeated notes merged: 0");
    EXPECT_TRUE(form->txtsize.warning.empty());

    // A file without findings has to hide the line and empty both its texts, or the damage would
    // seem to belong to the new song.
    openListing(kTwoTracks, "Sound.mid");
    EXPECT_FALSE(form->lblwarnings.visible);
    EXPECT_TRUE(form->lblwarnings.caption.empty() && form->lblwarnings.warning.empty());
  }
  // Planted once more for the cancel: the figures are cleared before the dialog is answered, so no
  // file needs to be chosen.
  form->txtheard.caption = "789 of 1387";
  form->mnuOpen_Click();  // cancelled
  EXPECT_EQ(form->txtheard.caption, "0 of 0");
}

// Every figure says in its tooltip what it counts.
TEST_F(Form1Test, EveryFigureHasHelp) {
  // The constructor sets these texts; a figure added to the window needs a line there and an entry
  // here.
  for (const Control* figure : {&form->txttempo1, &form->txttempo2, &form->txtlose, &form->txtheard, &form->txtrepeats,
                                &form->txtsize}) {
    EXPECT_FALSE(figure->help.empty()) << figure->label;
  }
}

// One way for the intake to fail. With removeWorkFolder set, the tool script is not written, as
// there is no folder to hold it.
struct FailureCase {
  const char* what;
  const char* tool;  // script of the stand-in tool; nullptr: no tool at all
  const char* fileName;
  bool removeWorkFolder;
};

TEST_F(Form1Test, EveryIntakeFailureShowsTheSameMessageAndDisables) {
  const FailureCase cases[] = {
      {"tool missing", nullptr, "Song.mid", false},
      {"no listing written", "exit 0", "Song.mid", false},
      {"one-line listing", "write $2 \"only one\\r\\n\"", "Song.mid", false},
      {"empty listing", "write $2 \"\"", "Song.mid", false},
      {"work folder missing", nullptr, "Song.mid", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from nothing, so that no listing or tool from the case before is found.
    fs::remove_all(work());
    if (!c.removeWorkFolder) fs::create_directories(work());
    if (c.tool && !c.removeWorkFolder) setTool(c.tool);
    chooseFile(c.fileName);
    // Turned on by hand, so that the check below shows each failure turning them off.
    form->mnuSave.enabled = form->cmdconvert.enabled = form->Frame1.enabled = true;
    // Leaves only this case's messages to count; exactly one is expected, not one per failed
    // stage.
    host->messages.clear();
    form->mnuOpen_Click();
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].text, "The selected file is not valid, want try again.");
    EXPECT_EQ(host->messages[0].title, "Tonkari MIDI Converter");
    EXPECT_EQ(host->messages[0].icon, Icon::Stop);
    ExpectEnabling(*form, {false, false, false, false, false});
    ExpectEverythingEmpty(*form);
    EXPECT_FALSE(host->busy);
  }
  // A valid file opens at once afterwards.
  fs::create_directories(work());
  // The same form is used again, which shows that a failure leaves no guard or table behind that
  // blocks the next Open.
  openListing(kTwoTracks);
  EXPECT_EQ(form->lsttracks.count(), 2);
}

TEST_F(Form1Test, MidiBaseNameDropsTheExtension) {
  // "Song.midi" once gave "Song.", and channel files named "Song..asm".
  const std::pair<const char*, const char*> cases[] = {
      {"Song.mid", "Song"},   {"Song.midi", "Song"},     {"Song.MID", "Song"}, {"a.b.mid", "a.b"},
      {"S.m", "S"},           {"Song", "Song"},          {".mid", ".mid"},     {"Chanson été.mid", "Chanson été"}};
  // Only the last extension goes, whatever its length or case: "a.b.mid" gives "a.b". A name that
  // is nothing but a leading dot and letters has no extension, so ".mid" stays whole.
  for (const auto& [name, base] : cases) {
    openListing(kTwoTracks, name);
    EXPECT_EQ(form->midiBaseName, base);
    EXPECT_EQ(form->caption, std::string("Tonkari MIDI Converter (") + base + ")");
  }
}

TEST_F(Form1Test, BaseNameIsSetBeforeALaterFailure) {
  setTool("exit 0");  // writes no listing
  chooseFile("Broken.mid");
  form->mnuOpen_Click();
  EXPECT_EQ(form->midiBaseName, "Broken");
  // The title changes only once tracks are listed, so after the failure it is still the one from
  // the start, though midiBaseName is already the new name.
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter v3.2");
}

TEST_F(Form1Test, CommandsThatWouldUseTheTablesAreHeldOffWhileTheToolRuns) {
  openListing(kTwoTracks);
  form->mnuSave.enabled = true;
  selectEntry(form->lsttracks, "1");
  form->cmdAdd_Click();
  // The precondition of the checks during the wait: were Convert already off here, finding it off
  // there would show nothing.
  ASSERT_TRUE(form->cmdconvert.enabled);

  setListing(kTwoTracks);
  // The pause keeps the tool running long enough for the intake to yield several times while it
  // waits.
  setTool("sleep 300\ncopy ../listing.txt $2");
  chooseFile("Second.mid");
  int checks = 0;
  host->onYield = [&] {
    // Yields with the bar in view belong to SeekTracks, after the tool has ended, and are left out
    // of the count.
    if (form->progressBar.visible) return;  // the track listing after the wait
    ++checks;
    EXPECT_FALSE(form->cmdconvert.enabled);
    EXPECT_FALSE(form->mnuSave.enabled);
    EXPECT_FALSE(form->cmdAdd.enabled);
    EXPECT_FALSE(form->cmddel.enabled);
    form->mnuOpen_Click();  // a second Open meanwhile is ignored
  };
  form->mnuOpen_Click();
  // The function refers to local variables of this test and must not be called after them.
  host->onYield = nullptr;
  EXPECT_GE(checks, 2);
  // One dialog for the first file and one for the second; an Open that was not ignored would have
  // added a third.
  EXPECT_EQ(host->openRequests.size(), 2u);  // no dialog from the nested Opens
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter (Second)");
  // Save was on before this Open and is given back, whereas Convert stays off because "Convert
  // tracks" is now empty.
  ExpectEnabling(*form, {true, false, false, true, true});  // Save as it was before
}

TEST_F(Form1Test, SeekTracksShowsItsProgress) {
  setListing(kTwoTracks);
  chooseFile("Song.mid");
  std::vector<int> values;
  host->onYield = [&] {
    if (!form->progressBar.visible) return;
    EXPECT_EQ(form->lblprogress.caption, "Seek number of tracks available...");
    EXPECT_TRUE(form->lblprogress.visible);
    EXPECT_EQ(form->progressBar.max, 3);
    EXPECT_TRUE(host->busy);
    values.push_back(form->progressBar.value);
  };
  form->mnuOpen_Click();
  // With a range of 3 even a move of 1 reaches a thousandth of it, so each of the three lines
  // yields. The function sees the value before the move, hence 0, 1, 2 and not 1, 2, 3.
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));  // each yield comes before the bar moves
  // endProgress hides the bar but leaves its last value, which can therefore still be read here.
  EXPECT_EQ(form->progressBar.value, 3);
  EXPECT_FALSE(form->progressBar.visible);
  EXPECT_FALSE(form->lblprogress.visible);
}

// Stepping through a run of values yields and moves the bar exactly where
// stepping to each value in turn does, whatever the bar's range and value.
TEST_F(Form1Test, SteppingThroughValuesMovesTheBarAsEachStepWould) {
  // The ranges are chosen for the edges of the rounding and of the loop. On 53771 the smallest
  // move taken is 54; from 2500 the first value, 1, goes back and is taken at once; on a bar
  // without a range every value is taken; with `last` below `first` nothing is.
  struct Case {
    const char* what;
    int min, max, value, first, last;
  };
  const std::vector<Case> cases = {
      {"a long range", 0, 100000, 0, 1, 99999},
      {"to the end of an uneven range", 0, 53771, 1, 1, 53771},
      {"a range from 1", 1, 4321, 1, 1, 4321},
      {"one row on a bar of two", 0, 2, 1, 1, 1},
      {"from below the bar's value", 0, 5000, 2500, 1, 5000},
      {"past the bar's end", 0, 1500, 0, 1, 4000},
      {"a bar without a range", 5, 5, 5, 1, 10},
      {"a bar whose end lies before its start", 10, 0, 0, 1, 20},
      {"no value", 0, 10, 0, 1, 0},
  };
  for (const Case& c : cases) {
    // The value before each yield, then the last value.
    const auto yieldsOf = [&](const std::function<void()>& steps) {
      // Begins anew for both ways of stepping, so that each starts from the same bar.
      form->beginProgress("Steps", c.min, c.max, c.value);
      std::vector<int> shown;
      host->onYield = [&] { shown.push_back(form->progressBar.value); };
      steps();
      host->onYield = nullptr;
      // Yields record the value before a move, so the last move shows only in this extra entry.
      shown.push_back(form->progressBar.value);
      form->endProgress();
      return shown;
    };
    // Calling stepProgress for every value is the reference; the sequence of stepProgressThrough
    // must equal it entry by entry, which compares both the number of yields and the places where
    // they come.
    const std::vector<int> each = yieldsOf([&] {
      for (int value = c.first; value <= c.last; ++value) form->stepProgress(value);
    });
    EXPECT_EQ(yieldsOf([&] { form->stepProgressThrough(c.first, c.last); }), each) << c.what;
  }
}

// A long step moves the bar and yields only where the bar can show it: at
// every thousandth of its range, at its end, and where a value goes back.
TEST_F(Form1Test, ALongStepYieldsWhereTheBarMoves) {
  form->beginProgress("Long step", 0, 100000, 0);
  const int before = host->yields;
  std::vector<int> shown;
  host->onYield = [&] { shown.push_back(form->progressBar.value); };
  for (int value = 1; value <= 99999; ++value) form->stepProgress(value);
  // The values taken are 100, 200 and so on up to 99900, which makes 999. The value 99999 is only
  // 99 further, and 99 x 1000 is less than 100000, so the bar stays at 99900.
  EXPECT_EQ(host->yields - before, 999);
  EXPECT_EQ(form->progressBar.value, 99900);
  form->stepProgress(100000);  // the end, however close
  EXPECT_EQ(form->progressBar.value, 100000);
  form->stepProgress(5);  // a value that goes back
  EXPECT_EQ(form->progressBar.value, 5);
  host->onYield = nullptr;
  // The 999 yields of the loop, one for the end and one for the step back to 5.
  ASSERT_EQ(shown.size(), 1001u);
  EXPECT_EQ(shown[1], 100);  // each yield comes before the bar moves
  // Recorded at the step back to 5, before the bar moved, so it still shows the end.
  EXPECT_EQ(shown[1000], 100000);
  form->endProgress();
}

TEST_F(Form1Test, QuitAndCloseEndTheProgram) {
  form->mnuQuit_Click();
  EXPECT_TRUE(form->ended());
  EXPECT_TRUE(host->endRequested);
  EXPECT_TRUE(host->messages.empty());

  // A host and form of their own, since the first pair has already been ended by Quit and could
  // not show what closing does.
  ScriptedHost other(root().string());
  Form1 second(other);
  second.Form_Unload();
  EXPECT_TRUE(second.ended());
  EXPECT_TRUE(other.endRequested);
}

TEST_F(Form1Test, QuitWhileTheToolRunsStopsTheIntakeQuietly) {
  setListing(kTwoTracks);
  chooseFile("Song.mid");
  // Quits from within the intake's wait. The listing is then not taken over, and no message about
  // an invalid file may appear.
  host->onYield = [&] { form->mnuQuit_Click(); };
  form->mnuOpen_Click();
  EXPECT_TRUE(host->endRequested);
  EXPECT_TRUE(form->list1.empty());
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(Form1Test, SelectOptionKeepsOneOptionPerGroup) {
  form->selectOption(form->opt3);
  EXPECT_FALSE(form->opt1.checked);
  EXPECT_TRUE(form->opt3.checked);
  EXPECT_TRUE(form->opt_asm.checked);  // other group untouched
  // The second choice is in the other group, so it has to leave opt3 checked just as the first
  // left opt_asm.
  form->selectOption(form->opt_c);
  EXPECT_FALSE(form->opt_asm.checked);
  EXPECT_TRUE(form->opt_c.checked);
  EXPECT_TRUE(form->opt3.checked);
}

TEST_F(Form1Test, ViewIsToldOfChanges) {
  int changes = 0;
  form->onChanged = [&] { ++changes; };
  openListing(kTwoTracks);
  // Only that there are calls: their number depends on how many steps of Open report a change.
  EXPECT_GT(changes, 0);
}

}  // namespace
}  // namespace tonkari::testing
