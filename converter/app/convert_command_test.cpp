/*
 * Drives the window model's Convert and Fit commands on short text listings and checks what
 * reaches the controls, the tables and the host. A test opens a listing, moves tracks into the
 * conversion list, clicks a command and compares captions, rows and messages. Where a run must
 * leave earlier results alone, a first conversion is snapshotted and compared after the second.
 * The host's onYield hook lets a test look at a conversion in progress or interrupt it. Expected
 * step counts follow from the division of duration, which is the milliseconds of one step: 3
 * unless a test changes the field.
 */
#include "app/convert_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <tuple>

#include "engine/fit.h"
#include "testing/model_fixture.h"

namespace tonkari::testing {
namespace {

using Strings = std::vector<std::string>;

// Gives a one-line list rather than a string, so callers take element [0] when they mix it with
// Note lines. The bpm text goes in unchanged, which lets a case pass padded text such as " 90.0".
Strings Tempo(const std::string& ms, const std::string& track, const std::string& bpm) {
  return {"Tempo\t" + ms + "ms\tT" + track + "\t" + bpm + " bpm"};
}
// Start and length are in milliseconds and the velocity is fixed at 100, so a note of 600 lasting
// 300 ends at 900.
std::string Note(const std::string& ms, const std::string& track, const std::string& length, const std::string& name) {
  return "Note\t" + ms + "ms\tT" + track + "\tC " + length + "ms\t" + name + "\tVel 100";
}

class ConvertCommandTest : public ModelTest {
 protected:
  // Opens a listing and moves `tracks` into the conversion list.
  void openTracks(const Strings& lines, const Strings& tracks) {
    // The listing has to be opened first, because the tracks are then picked by number from the
    // list it fills. They are added in the order given, through the same click handler the window
    // uses.
    openListing(lines);
    for (const std::string& track : tracks) {
      selectEntry(form->lsttracks, track);
      form->cmdAdd_Click();
    }
  }
  // The figures Convert shows: MIDI tempo, Tonkari tempo, notes lost, data size.
  Strings figures() const {
    // ConversionSetAside swaps back the notes-lost caption only. The two tempo captions survive a
    // refusal for another reason: ConvertChosenTracks writes them after the import has been
    // accepted.
    return {form->txttempo1.caption, form->txttempo2.caption, form->txtlose.caption, form->txtsize.caption};
  }
  // The tables Convert builds: note table, sounding notes, steps and channel.
  auto tables() const {
    // One tuple lets a single EXPECT_EQ cover the whole chain from imported notes to finished
    // channel.
    return std::make_tuple(Rows(form->list2), Sounding(form->list4), StepNames(form->listnotes()), Pairs(form->List3));
  }
};

// Track 1 sounds from 0 to 600 ms and from 900 to 1200 ms, track 2 from 300 to 900 ms. The song
// therefore ends at 1.2 s, which the section test relies on.
const Strings kTwoTracks = {
    Tempo("0", "01", "120.0")[0],        Note("0", "01", "600", "c4"),
    "Info\t0ms\tT02\tTrack name\tBass", Note("300", "02", "600", "e3"),
    Note("900", "01", "300", "g4"),
};

TEST_F(ConvertCommandTest, DisablesTheWindowWhileItRunsAndEnablesItAfter) {
  openTracks(kTwoTracks, {"2", "1"});
  std::vector<bool> seen;
  // Runs in the middle of the conversion and records the state of all ten commands at that moment;
  // after the click they are enabled again and there would be nothing to see.
  host->onYield = [&] {
    for (Control* command : WindowCommands(*form)) seen.push_back(command->enabled);
  };
  const bool addBefore = form->cmdAdd.enabled, delBefore = form->cmddel.enabled;
  form->cmdconvert_Click();
  // Without this check a conversion that did not yield would pass the count below with an empty
  // vector.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
  for (Control* command : WindowCommands(*form)) EXPECT_TRUE(command->enabled) << command->caption;
  // Add and Remove are not among WindowCommands, so Convert must leave them in whatever state the
  // track lists gave them.
  EXPECT_EQ(form->cmdAdd.enabled, addBefore);
  EXPECT_EQ(form->cmddel.enabled, delBefore);
  // Track 2 was added before track 1, so this also shows that the order of the clicks does not
  // decide the order of conversion.
  EXPECT_EQ(form->Combo1.items(), (Strings{"1", "2"}));  // the conversion list's order
  EXPECT_EQ(form->txttempo1.caption, "120");
  EXPECT_EQ(form->txtsize.caption, "11 octets");
  EXPECT_EQ(host->started.size(), 1u);
  EXPECT_TRUE(host->messages.empty());
}

// The bars and runs of the roll, to compare two rolls.
using Bar = std::tuple<double, double, int, uint32_t, bool>;
// Runs carry 99 in the track place, a number no track of these listings has, so a run cannot be
// mistaken for a note with the same times and pitch.
std::vector<Bar> Bars(const Roll& roll) {
  std::vector<Bar> bars;
  for (const RollNote& note : roll.notes) bars.emplace_back(note.start, note.end, note.pitch, note.track, note.heard);
  for (const RollRun& run : roll.channel.runs) bars.emplace_back(run.start, run.end, run.pitch, 99, true);
  return bars;
}

// Separates two sets of settings: those in the controls, which may change freely, and those stored
// in the conversion, which the roll follows once there is a result. The hint lblsettings is
// visible while the two would give different channels.
TEST_F(ConvertCommandTest, TheShownResultKeepsItsSettingsUntilTheNextConvert) {
  openTracks(kTwoTracks, {"1"});
  // Before any Convert the roll follows the settings: c4 shifted by 2, then 3 octaves.
  ASSERT_EQ(form->roll.notes.size(), 2u);
  // c4 is pitch 60 and each added octave is 12: 60 + 2 × 12 = 84, and with 3 octaves 60 + 36 = 96.
  EXPECT_EQ(form->roll.notes[0].pitch, 84);
  form->editField(form->txtoct, "3");
  EXPECT_EQ(form->roll.notes[0].pitch, 96);
  EXPECT_FALSE(form->lblsettings.visible);
  form->editField(form->txtoct, "2");

  form->cmdconvert_Click();
  ASSERT_FALSE(form->roll.channel.runs.empty());
  // Taken right after the conversion, as the reference that the edits below must not disturb.
  const std::vector<Bar> converted = Bars(form->roll);
  const auto channel = Pairs(form->List3);
  EXPECT_FALSE(form->lblsettings.visible);

  // Other settings, not converted: the roll, its channel and the figures stay.
  form->editField(form->txtduree, "30");
  form->editField(form->txtoct, "5");
  selectEntry(form->lsttracks, "2");
  form->cmdAdd_Click();
  form->selectOption(form->opt4);
  EXPECT_TRUE(form->lblsettings.visible);
  EXPECT_EQ(Bars(form->roll), converted);
  EXPECT_EQ(form->roll.notes[0].pitch, 84);
  EXPECT_EQ(Pairs(form->List3), channel);
  EXPECT_EQ(form->txttempo2.caption, "120");
  // The conversion keeps the settings it was made with, so the added track 2 and the division 30
  // are absent here although the controls already show them.
  EXPECT_EQ(form->conversion.settings.tracks, Strings{"1"});
  EXPECT_EQ(form->conversion.settings.division, 3.0);

  // The same settings again (the division as another text of the same
  // number): the hint goes; the data type changes no channel.
  form->editField(form->txtduree, "3");
  form->editField(form->txtoct, "2");
  selectEntry(form->lsttracks2, "2");
  form->cmddel_Click();
  form->selectOption(form->opt1);
  EXPECT_FALSE(form->lblsettings.visible);
  form->selectOption(form->opt_c);
  EXPECT_FALSE(form->lblsettings.visible);

  // Convert takes the new settings and the hint goes.
  form->editField(form->txtoct, "3");
  EXPECT_TRUE(form->lblsettings.visible);
  form->cmdconvert_Click();
  EXPECT_FALSE(form->lblsettings.visible);
  EXPECT_EQ(form->roll.notes[0].pitch, 96);
  EXPECT_EQ(form->conversion.settings.addOctaves, 3);
}

// Covers the range check of the arpeggio time, then the same pair of repeated notes merged and
// separated, and last that the time counts as a changed setting only in its own mode.
TEST_F(ConvertCommandTest, TheAddedModesTheirArpeggioTimeAndSeparatedRepeats) {
  // Two c4 without a gap: merged into one note in the modes that play notes whole.
  openTracks({Tempo("0", "01", "120.0")[0], Note("0", "01", "600", "c4"), Note("600", "01", "600", "c4")}, {"1"});
  EXPECT_FALSE(form->txtarpeggio.enabled);
  form->selectOption(form->modeOptions.back());  // Arpeggio
  EXPECT_TRUE(form->txtarpeggio.enabled);
  // One above the upper limit of 1000. No conversion came before, so the refusal must leave the
  // channel empty.
  form->editField(form->txtarpeggio, "1001");
  form->cmdconvert_Click();
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "The arpeggio time must be a whole number of milliseconds from 1 to 1000.");
  EXPECT_TRUE(form->List3.empty());

  form->editField(form->txtarpeggio, "20");
  form->cmdconvert_Click();
  // Still the one message from the refusal, so the second click was accepted.
  EXPECT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(form->txtrepeats.caption, "Repeated notes merged: 1");
  // Two notes of 600 ms merge into 1200 ms, or 400 steps of 3 ms. The channel holds them as two
  // runs, 255 + 145 = 400, and the octave shift of 2 turns c4 into _c6.
  EXPECT_EQ(Pairs(form->List3), (std::vector<std::pair<std::string, int>>{{"_c6", 255}, {"_c6", 145}}));

  // Separated: a silence of 5 steps (15 ms at 3 ms a step) before the repeat.
  form->setChecked(form->chkseparate, true);
  EXPECT_TRUE(form->lblsettings.visible);
  form->cmdconvert_Click();
  EXPECT_FALSE(form->lblsettings.visible);
  EXPECT_EQ(form->txtrepeats.caption, "Repeated notes separated: 1");
  // The silence is taken from the end of the first note: 200 - 5 = 195 steps, then 5 of pause,
  // then the full 200 of the repeat. The total stays 400, so the second note still starts on time.
  EXPECT_EQ(Pairs(form->List3),
            (std::vector<std::pair<std::string, int>>{{"_c6", 195}, {"pause", 5}, {"_c6", 200}}));
  // The arpeggio time changes no channel outside the Arpeggio mode.
  form->selectOption(form->opt1);
  form->cmdconvert_Click();
  form->editField(form->txtarpeggio, "50");
  EXPECT_FALSE(form->lblsettings.visible);
}

// The expected values are the MIDI tempo × 3 / division with the fraction dropped: 125 × 3 / 4 =
// 93.75 gives 93, and 90 × 3 / 4 = 67.5 gives 67. At the division 3 both tempos are equal.
TEST_F(ConvertCommandTest, TonkariTempoIsRoundedDown) {
  struct Case {
    std::string bpm, division, midi, tonkari;
  };
  const std::vector<Case> cases = {
      {"120.0", "3.0", "120", "120"}, {"120.0", "1.5", "120", "240"},
      {"125.0", "4", "125", "93"},    {" 90.0", "4", "90", "67"},
  };
  for (const Case& c : cases) {
    openTracks({Tempo("0", "01", c.bpm)[0], Note("0", "01", "900", "c4")}, {"1"});
    // Writing the caption is enough here, since Convert reads its settings from the controls at
    // the click.
    form->txtduree.caption = c.division;
    form->cmdconvert_Click();
    EXPECT_EQ(form->txttempo1.caption, c.midi);
    EXPECT_EQ(form->txttempo2.caption, c.tonkari) << c.bpm << " / " << c.division;
  }
}

// The number in the name of the first note is taken as the tempo, so c4 gives 4 bpm. The real
// tempo at 30 ms comes too late to be the opening one. By the same reading, a first note c0 gives
// tempo 0 and is refused in the next test.
TEST_F(ConvertCommandTest, WithoutAnOpeningTempoTheFirstNoteGivesTheTempo) {
  openTracks({Note("0", "01", "900", "c4"), Tempo("30", "01", "120.0")[0]}, {"1"});
  form->cmdconvert_Click();
  EXPECT_EQ(form->txttempo1.caption, "4");
  EXPECT_EQ(form->txttempo2.caption, "4");
}

// Every case expects exactly one stop message, enabled commands, no started program and an
// untouched earlier conversion. The cases reach different checks, some before the import and some
// only once the timeline is prepared, so they also cover putting back tables that were already
// replaced.
TEST_F(ConvertCommandTest, RefusesWhatCannotBeConverted) {
  struct Case {
    const char* what;
    Strings lines;
    std::string division;
    std::string message;
  };
  const std::string noData = "The chosen tracks hold no note and no tempo: there is nothing to convert.";
  const std::string division = "The division of duration must be a number greater than 0.";
  const std::string tempo =
      "A tempo of the chosen tracks is 0 or lies outside -32768 to 32767 beats per minute: it cannot be converted.";
  const std::string tooLong =
      "The song is longer than a channel can hold (8352525 steps) at this division of duration: "
      "choose a larger division.";
  const Strings song = {Tempo("0", "01", "120.0")[0], Note("0", "01", "600", "c4")};
  // 8352526 steps at the division 3.0: one step more than a channel holds.
  const Strings stepTooLong = {Tempo("0", "01", "120.0")[0], Note("0", "01", "600", "c4"),
                               Note("25057000", "01", "578", "d4")};
  // Some numbers behind the cases: 600 ms at 0.0000001 ms a step is 6,000,000,000 steps, beyond 32
  // bits. At the division 100000 the tempo is 120 × 3 / 100000, rounded down to 0. At 200 it is
  // 1.8, rounded down to 1, so that case passes the tempo check and is refused for its 100 ms
  // note.
  const std::vector<Case> cases = {
      {"no note or tempo", {"Info\t0ms\tT01\tTrack name\tDrums"}, "3.0", noData},
      {"division 0", song, "0", division},
      {"negative division", song, "-3", division},
      {"division without a number", song, "fast", division},
      {"opening tempo 0", {Tempo("0", "01", "  0.4")[0], Note("0", "01", "600", "c4")}, "3.0", tempo},
      {"later tempo 0", {Tempo("0", "01", "120.0")[0], Note("0", "01", "600", "c4"), Tempo("600", "01", "  0.0")[0]},
       "3.0", tempo},
      {"first note of octave 0 read as the tempo", {Note("0", "01", "600", "c0")}, "3.0", tempo},
      {"more steps than a counter holds", song, "0.0000001", tooLong},
      {"one step more than a channel holds", stepTooLong, "3.0", tooLong},
      // Refused on its prepared timeline, which has lost the 2 ms note.
      {"one step more than a channel holds, a note lost",
       {stepTooLong[0], stepTooLong[1], Note("600", "01", "2", "e4"), stepTooLong[2]}, "3.0", tooLong},
      {"a silence of sixteen days", {song[0], song[1], Note("1398101828", "01", "500", "d4")}, "3.0", tooLong},
      {"a Tonkari tempo of 0", song, "100000",
       "The Tonkari tempo would be 0: a division of duration of 100000 is too large for the 120 bpm of the song. "
       "Choose a smaller division."},
      {"every note shorter than a step", {song[0], Note("0", "01", "100", "c4")}, "200",
       "Every note of the chosen tracks is shorter than one step at a division of duration of 200: no note would be "
       "heard. Choose a smaller division."},
  };
  // Track 2 converts: each refusal of track 1 must leave that conversion as it was.
  const Strings converted = {Tempo("0", "02", "100.0")[0], Note("0", "02", "900", "e4")};
  for (const Case& c : cases) {
    Strings lines = c.lines;
    lines.insert(lines.end(), converted.begin(), converted.end());
    openTracks(lines, {"2"});
    // The baseline needs a valid division, whatever an earlier case wrote into the field.
    form->txtduree.caption = "3.0";
    form->cmdconvert_Click();
    const auto tablesBefore = tables();
    const Strings figuresBefore = figures();
    selectEntry(form->lsttracks2, "2");
    form->cmddel_Click();
    selectEntry(form->lsttracks, "1");
    form->cmdAdd_Click();
    form->txtduree.caption = c.division;
    // The baseline conversion may have left messages and a started program; both are cleared so
    // that the counts below belong to the refused run alone.
    host->messages.clear();
    host->started.clear();
    form->cmdconvert_Click();
    ASSERT_EQ(host->messages.size(), 1u) << c.what;
    EXPECT_EQ(host->messages[0].text, c.message) << c.what;
    EXPECT_EQ(host->messages[0].icon, Icon::Stop);
    EXPECT_EQ(host->messages[0].title, "Tonkari MIDI Converter");
    for (Control* command : WindowCommands(*form)) EXPECT_TRUE(command->enabled) << c.what << command->caption;
    EXPECT_TRUE(host->started.empty()) << c.what;
    EXPECT_EQ(tables(), tablesBefore) << c.what;
    EXPECT_EQ(figures(), figuresBefore) << c.what;
    // The conversion list now holds track 1, yet Combo1 still names track 2: it belongs to the
    // shown conversion and must stay with its tables.
    EXPECT_EQ(form->Combo1.items(), Strings{"2"}) << c.what;
  }
}

// "From (s):" and "To (s):": a bad section, or one outside the song, is
// refused and changes nothing; a good one converts the notes it holds.
TEST_F(ConvertCommandTest, ConvertsASectionOfTheSong) {
  openTracks(kTwoTracks, {"1", "2"});
  form->cmdconvert_Click();
  const auto tablesBefore = tables();
  const Strings figuresBefore = figures();
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } bad[] = {
      {"soon", "", "From must be a number of seconds, such as 95.5, not \"soon\"."},
      {"-1", "", "From must not be negative."},
      {"1", "0.5", "To must be later than From."},
      {"1.2", "", "From lies past the end of the song (1.2 s)."},
      {"", "2", "To lies past the end of the song (1.2 s)."},
  };
  // The start 1.2 is refused although it equals the song's end, because no note is left to play
  // from there. The order of From and To is wrong in the case before it, which is refused with its
  // own message.
  for (const auto& c : bad) {
    form->txtfrom.caption = c.from;
    form->txtto.caption = c.to;
    host->messages.clear();
    form->cmdconvert_Click();
    ASSERT_EQ(host->messages.size(), 1u) << c.message;
    EXPECT_EQ(host->messages[0].text, c.message);
    EXPECT_EQ(host->messages[0].icon, Icon::Stop);
    EXPECT_EQ(tables(), tablesBefore) << c.message;
    EXPECT_EQ(figures(), figuresBefore) << c.message;
  }
  // From 0.9 s: the bass note ending there is left out, g4 starts the channel.
  form->txtfrom.caption = "0.9";
  form->txtto.caption = "";
  host->messages.clear();
  form->cmdconvert_Click();
  EXPECT_TRUE(host->messages.empty());
  // Of the three notes only g4 remains: c4 ended at 600 ms, and e3 ends exactly where the section
  // begins.
  EXPECT_EQ(form->conversion.notes.noteCount(), 1u);
  EXPECT_EQ(form->txtheard.caption, "1 of 1");
  EXPECT_EQ(StepNames(form->listnotes()).front(), "_g6");
  // Times in the channel count from the start of the section, so g4, at 900 ms in the song, begins
  // at 0.
  EXPECT_DOUBLE_EQ(form->roll.channel.runs.front().start, 0);
}

// Throws bad_alloc from the yield hook at three stages. During the import the previous tables come
// back; during the channel steps they have already been given up, so the tables end empty; during
// the output the channel is finished and stays. The last case matches the snapshot because both
// runs convert the same tracks with the same settings.
TEST_F(ConvertCommandTest, RunningOutOfMemoryEndsTheConversionNotTheProgram) {
  struct Case {
    std::string during;  // progress text of the step that runs out of memory
    bool channelKept;    // whether the previous (or finished) channel stays
  };
  const std::vector<Case> cases = {
      {"Create the list of the data tracks...", true},
      {"Conversion of the data for Tonkari v2.0 following selected mode...", false},
      {"Create data in output file...", true},
  };
  for (const Case& c : cases) {
    openTracks(kTwoTracks, {"1", "2"});
    form->cmdconvert_Click();
    const auto tablesBefore = tables();
    const Strings figuresBefore = figures();
    host->messages.clear();
    host->started.clear();
    bool failed = false;
    host->onYield = [&] {
      // The flag limits the hook to one throw, and the assertion after the click uses it to prove
      // that the step with this progress text was reached.
      if (!failed && form->lblprogress.caption == c.during) {
        failed = true;
        throw std::bad_alloc();
      }
    };
    form->cmdconvert_Click();
    // The hook refers to variables of this round of the loop, and the next round converts before
    // it sets a new one, so it must be removed here.
    host->onYield = nullptr;
    ASSERT_TRUE(failed) << c.during;
    ASSERT_EQ(host->messages.size(), 1u) << c.during;
    EXPECT_EQ(host->messages[0].text,
              "There is not enough memory to convert this song with these settings: "
              "choose a larger division of duration or fewer tracks.");
    EXPECT_EQ(host->messages[0].icon, Icon::Stop);
    for (Control* command : WindowCommands(*form)) EXPECT_TRUE(command->enabled) << c.during << command->caption;
    EXPECT_FALSE(form->progressBar.visible || form->lblprogress.visible || form->busyPointer) << c.during;
    EXPECT_TRUE(host->started.empty()) << c.during;
    // An output interrupted halfway must not leave its partial file in the work folder.
    for (const auto& file : fs::recursive_directory_iterator(work())) {
      EXPECT_NE(file.path().extension(), ".part") << c.during;
    }
    if (c.channelKept) {
      EXPECT_EQ(tables(), tablesBefore) << c.during;
      EXPECT_EQ(figures(), figuresBefore) << c.during;
    } else {
      EXPECT_TRUE(form->listnotes().empty() && form->list4.empty() && form->List3.empty()) << c.during;
      EXPECT_EQ(form->txtsize.caption, "0 octet");
    }
  }
}

// At 7 ms a step the lengths 300 and 600 ms are not whole numbers of steps, so any remainder
// carried over from the first run could show in the second.
TEST_F(ConvertCommandTest, ConvertingTwiceGivesTheSameTables) {
  openTracks(kTwoTracks, {"1", "2"});
  form->txtduree.caption = "7";
  form->cmdconvert_Click();
  const auto first = tables();
  const Strings firstFigures = figures();
  form->cmdconvert_Click();
  EXPECT_EQ(tables(), first);
  EXPECT_EQ(figures(), firstFigures);
  // Two empty results would also be equal; this rules that out.
  EXPECT_FALSE(form->listnotes().empty());
}

TEST_F(ConvertCommandTest, ShowsTheNotesHeardAndWarnsOfWhatAPlayerCannotTake) {
  // Last note: the c4 under the longer e3 is never heard, the 2 ms note is lost.
  openTracks({Tempo("0", "01", "120.0")[0], Note("0", "01", "600", "c4"), Note("0", "01", "900", "e3"),
              Note("1200", "01", "2", "g4"), Note("1500", "01", "300", "a8")},
             {"1"});
  form->selectOption(form->opt4);
  form->cmdconvert_Click();
  // All four notes count in the total, including the one that was lost; only e3 and a8 are heard.
  EXPECT_EQ(form->txtheard.caption, "2 of 4");
  EXPECT_EQ(form->txtlose.caption, "1");
  // With the octave shift 2, a8 is named _a10: defined. Shifted by 4 it is not.
  EXPECT_TRUE(form->txtsize.warning.empty()) << form->txtsize.warning;
  form->txtoct.caption = "4";
  form->cmdconvert_Click();
  EXPECT_NE(form->txtsize.warning.find("notes.h does not define, the first _a12"), std::string::npos)
      << form->txtsize.warning;
  // In sight, not only as the tooltip, with the way out.
  EXPECT_EQ(form->lbllimit.caption, form->txtsize.warning + "\nPress Fit to choose settings that fit.");

  // Fit: the settings that fit, set into the fields, converted, and said in one line.
  const Result<ConversionSettings> start = form->ReadSettings();
  ASSERT_TRUE(start);
  // Computed before the click, from the same listing and settings, because the click overwrites
  // the fields. The result is then compared with what the command put there.
  const Result<FitChoice> chosen = Fit(form->list1, *start);
  ASSERT_TRUE(chosen) << chosen.error().message;
  host->messages.clear();
  bool progressShown = false;
  host->onYield = [&] {
    progressShown = progressShown || (form->progressBar.visible && form->lblprogress.caption.starts_with("Fit:"));
    for (Control* command : WindowCommands(*form)) EXPECT_FALSE(command->enabled) << command->caption;
  };
  form->cmdfit_Click();
  host->onYield = nullptr;
  EXPECT_TRUE(progressShown);
  EXPECT_TRUE(host->messages.empty());
  EXPECT_EQ(form->txtoct.caption, "2");
  EXPECT_TRUE(form->lbllimit.caption.empty());
  EXPECT_TRUE(form->lblfit.caption.starts_with("Fit: ")) << form->lblfit.caption;
  EXPECT_NE(form->lblfit.caption.find("division " + form->txtduree.caption + ", octaves 2: "), std::string::npos)
      << form->lblfit.caption;
  EXPECT_NE(form->lblfit.caption.find(form->txtheard.caption + " notes heard"), std::string::npos);
  // Compares by the channel the settings produce, so a field may write the same number
  // differently.
  EXPECT_TRUE(form->ReadSettings()->sameChannel(chosen->settings));
  EXPECT_EQ(form->lblfit.caption, FitLine(form->conversion, false));
  for (Control* command : WindowCommands(*form)) EXPECT_TRUE(command->enabled) << command->caption;
  // Another conversion may no longer be what Fit chose.
  form->cmdconvert_Click();
  // Convert clears the line at its start even though the settings are still those Fit chose.
  EXPECT_TRUE(form->lblfit.caption.empty());
}

// Fit with no track chosen moves the melody track into "Convert tracks"
// first; a song without one says so and changes nothing.
TEST_F(ConvertCommandTest, FitStartsFromTheMelodyTrack) {
  openListing(kTwoTracks);
  form->cmdfit_Click();
  EXPECT_EQ(form->lsttracks2.items(), Strings{"1"});
  EXPECT_FALSE(form->List3.empty());
  EXPECT_TRUE(form->lblfit.caption.starts_with("Fit: ")) << form->lblfit.caption;

  // The only track plays on channel 10, which MIDI files conventionally use for percussion, so
  // there is no melody to pick. The button stays enabled, and the reason appears as a message on
  // the click.
  openListing({"Info\t0ms\tT01\tChannel\tchannel 10", Note("0", "01", "600", "c4")});
  EXPECT_TRUE(form->cmdfit.enabled);
  form->cmdfit_Click();
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "This song has no melody track: move the tracks to fit into \"Convert tracks\".");
  EXPECT_TRUE(form->lsttracks2.empty());
  EXPECT_TRUE(form->List3.empty());
}

}  // namespace
}  // namespace tonkari::testing
