// Open through the real MIDI-to-text tool: the tracks it lists, and its
// listing read back into the note table.

#include <gtest/gtest.h>

#include "app/track_details_text.h"
#include "core/numbers.h"
#include "midi_builder.h"
#include "testing/model_fixture.h"

namespace tonkari::testing {
namespace {

using Texts = std::vector<std::string>;

class MidinoteTest : public ModelTest {
 protected:
  void SetUp() override { fs::copy_file(MIDINOTE_PATH, work() / ProgramFileName("midinote.exe")); }

  void open(const std::string& file) {
    const fs::path path = fs::path(TONKARI_MIDI_DIR) / file;
    host->openAnswers.push_back(FileChoice{path.string(), file});
    form->mnuOpen_Click();
  }

  // Moves every listed track to the conversion list and builds list2 as Convert does.
  void buildNoteTable() {
    while (!form->lsttracks.empty()) {
      form->lsttracks.select(0);
      form->cmdAdd_Click();
    }
    form->Combo1.clear();
    for (const auto& t : form->lsttracks2.items()) form->Combo1.add(t);
    form->ClearTrackList();
    form->ChangeDataFormat();
    form->CreateTrackList();
  }

  // "start name length" of each note row, the name being its action and octave.
  Texts notes() const {
    Texts out;
    for (const NoteRow& row : form->list2.rows)
      if (row.isNote())
        out.push_back(PlainDecimal(row.start) + " " + std::string(form->list2.action(row)) + PlainDecimal(row.octave) +
                      " " + PlainDecimal(row.length));
    return out;
  }
};

TEST_F(MidinoteTest, TwoTrackFileListsBothTracksAndMergesThemByTime) {
  open("test-2-tracks-type-1.mid");
  ASSERT_TRUE(host->messages.empty());
  EXPECT_EQ(form->lsttracks.items(), (Texts{"1", "2"}));
  EXPECT_EQ(form->caption, "Tonkari MIDI Converter (test-2-tracks-type-1)");
  buildNoteTable();
  ASSERT_FALSE(form->list2.empty());
  EXPECT_TRUE(form->list2.rows[0].isTempo());
  EXPECT_EQ(form->list2.rows[0].octave, 120);  // a tempo row's beats per minute
  // C major on track 1 against C-sharp major on track 2, 500 ms apart, each
  // note 500 ms; at equal times track 1 comes first.
  EXPECT_EQ(notes(), (Texts{"500 _c4 500", "500 _cd4 500", "1000 _d4 500", "1000 _dd4 500", "1500 _e4 500",
                            "1500 _f4 500", "2000 _f4 500", "2000 _fd4 500", "2500 _g4 500", "2500 _gd4 500",
                            "3000 _a4 500", "3000 _ad4 500", "3500 _b4 500", "3500 _c5 500", "4000 _c5 500",
                            "4000 _cd5 500"}));
}

TEST_F(MidinoteTest, ScaleReadsBackAsTheNotesOfTheFile) {
  open("test-c-major-scale.mid");
  EXPECT_EQ(form->lsttracks.items(), (Texts{"1"}));
  buildNoteTable();
  EXPECT_EQ(notes(), (Texts{"0 _c4 500", "500 _d4 500", "1000 _e4 500", "1500 _f4 500", "2000 _g4 500",
                            "2500 _a4 500", "3000 _b4 500", "3500 _c5 500"}));
}

// The details both windows show beside each track: a name ended by NULs,
// or in UTF-8, reads as the file's author wrote it.
TEST_F(MidinoteTest, TrackNamesReadAsWritten) {
  using namespace std::string_literals;
  using midinote::test::Track;
  const midinote::test::Bytes song = midinote::test::Smf(
      1, 96,
      {Track().Meta(0, 0x03, "Piccolo\0"s).Raw(0, {0xc0, 72}).On(0, 0, 84).Off(96, 0, 84).End(),
       Track().Meta(0, 0x03, " B\u266d Clarinet\0"s).Raw(0, {0xc1, 71}).On(0, 1, 58).Off(96, 1, 58).End()});
  const fs::path path = root() / "music" / "names.mid";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(song.data()),
                                              static_cast<std::streamsize>(song.size()));
  host->openAnswers.push_back(FileChoice{path.string(), "names.mid"});
  form->mnuOpen_Click();
  ASSERT_TRUE(host->messages.empty());
  // The higher piccolo is the melody, the clarinet under it the bass.
  EXPECT_EQ(TrackDetailsText(form->detailsOf("1")),
            "Melody track \u00b7 Piccolo \u00b7 Piccolo \u00b7 1 note, c6\u2013c6");
  EXPECT_EQ(TrackDetailsText(form->detailsOf("2")),
            "Bass track \u00b7 B\u266d Clarinet \u00b7 Clarinet \u00b7 1 note, a#3\u2013a#3");
}

TEST_F(MidinoteTest, FileTheToolRejectsShowsTheMessageWithTheToolsReason) {
  open("test-not-a-midi-file.mid");
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text,
            "The selected file is not valid, want try again.\n\n"
            "ERROR: test-not-a-midi-file.mid: not a Standard MIDI File: no MThd header (byte offset 0)");
  EXPECT_FALSE(fs::exists(work() / "temp.mid"));
  EXPECT_TRUE(form->lsttracks.empty());
  EXPECT_FALSE(form->cmdAdd.enabled);
}

}  // namespace
}  // namespace tonkari::testing
