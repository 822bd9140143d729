#include <gtest/gtest.h>

#include "app/model_fixture.h"

namespace tonkari::testing {
namespace {

class ParserTest : public ModelTest {
 protected:
  // Loads `lines` into list1 as an Open would.
  void load(const std::vector<std::string>& lines) {
    for (const auto& line : lines) form->list1.append(line);
  }
  // Records ChangeDataFormat makes for the chosen tracks.
  std::vector<std::string> records(const std::vector<std::string>& tracks) {
    form->Combo1.clear();
    for (const auto& t : tracks) form->Combo1.add(t);
    form->ChangeDataFormat();
    return Column(form->list2, 1);
  }
};

TEST(ExtractData, TokenUpToTheNextTabOrSpace) {
  const struct {
    int16_t debut;
    const char* text;
    const char* token;
  } cases[] = {
      {6, "Note", ""},       // beyond the end
      {1, "abc def", "abc"},
      {4, "abc def", ""},    // a separator at the start
      {5, "abc def", "def"},
      {6, "Note\t1500ms\tT01", "1500ms"},
      {2, "a\tb", ""},
      {3, "xyz", "z"},
  };
  for (const auto& c : cases) EXPECT_EQ(Form1::ExtractData(c.debut, c.text), c.token) << c.text << " @" << c.debut;
}

TEST_F(ParserTest, SeekTracksListsEachTrackOnceInOrderOfFirstAppearance) {
  load({"Note\t0ms\tT03", "Note\t0ms\tT01", "Note\t0ms\tT03", "Note\t0ms\tT02"});
  form->SeekTracks();
  EXPECT_EQ(form->Combo1.items(), (std::vector<std::string>{"3", "1", "2"}));
}

TEST_F(ParserTest, TrackFieldForms) {
  load({
      "Note\t0ms\tT01\tC 1ms",   // zero-padded
      "Note\t0ms\tT1\tC 1ms",    // a 1 followed by a TAB
      "Note\t0ms\tT 1\tC 1ms",   // a 1 preceded by a blank
      "Note\t0ms\tT12",
      "Text without the field",  // no "ms": characters 4 and 5 ("t ")
      "",                        // an empty line
      "abc42",                   // no "ms": characters 4 and 5
  });
  form->SeekTracks();
  EXPECT_EQ(form->Combo1.items(), (std::vector<std::string>{"1", "12", "0", "42"}));
}

TEST_F(ParserTest, SeekTracksOnAnEmptyListingDoesNothing) {
  form->SeekTracks();
  EXPECT_TRUE(form->Combo1.empty());
  EXPECT_EQ(host->yields, 0);
  EXPECT_FALSE(host->busy);
}

TEST_F(ParserTest, RecordsOfNoteAndTempoLines) {
  const struct {
    const char* line;
    const char* record;
  } cases[] = {
      {"Note\t1500ms\tT01\tC 250ms\tc#4\tVel 100", "N\tP1500\tU250\tA_cd\to4"},
      {"Note\t1500ms\tT01\tC 250ms\te5\tVel 100", "N\tP1500\tU250\tA_e\to5"},
      {"Tempo\t0ms\tT01\t120.0 bpm", "T\tP0\tB120"},
      {"Tempo\t0ms\tT01\t 90.0 bpm", "T\tP0\tB90"},
      {"Tempo\t0ms\tT01\t\t90.5 bpm", "T\tP0\tB90"},          // fraction not read
      {"Note\t1500ms\tT01\tC 250ms c4\tVel 1", "N\tP1500\tU250\tA_\to c\to4"},  // blank before a 2-char name
      {"Note\t0ms\tT01\tC 250ms\tc10\tVel 1", "N\tP0\tU250\tA_c\to1\to0"},      // two-digit octave
      {"Note\t0ms\tT01\tC 1234567ms\tc4\tVel 1", "N\tP0\tU123456\tA_c\to4"},  // 6-char duration window
      {"Note\t2.5ms\tT01\tC 1e2ms\td4\tVel 1", "N\tP2.5\tU100\tA_d\to4"},  // exponent read
      {"Note\tabcms\tT01\tC xx\tg4\tVel 1", "N\tP0\tU0\tA_g\to4"},       // no numbers give 0
      {"Note\t7ms\tT01\tno capital c\tb3\tVel 1", "N\tP7\tU0\tA_b\to3"},   // no "C": characters 2-7
  };
  for (const auto& c : cases) {
    form->list1.clear();
    load({c.line});
    EXPECT_EQ(records({"1"}), std::vector<std::string>{c.record}) << c.line;
  }
}

TEST_F(ParserTest, LinesWithoutARecordAreSkipped) {
  load({
      "Note\t0ms\tT02\tC 100ms\tc4\tVel 1",  // track not chosen
      "Control\t0ms\tT01\tC 100ms",          // neither note nor tempo
      "note\t0ms\tT01\tC 100ms\tc4\tVel 1",  // case-sensitive
      "Note\t0ms\tT01\tC 100ms\tc4",         // no "Vel"
      "Tempo\t0ms\tT01\t120.0",              // no "bpm"
      "Tempo\t0ms\tT01\tbpm",                // tempo window "s\tT" reads 0
      "Tempo bpm\t0ms\tT01",                 // "bpm" at character 7: reads "Tem"
      "Tempobpm\t0ms\tT01",                  // "bpm" at character 6: no place for the tempo
  });
  EXPECT_EQ(records({"1"}), (std::vector<std::string>{"T\tP0\tB0", "T\tP0\tB0"}));
}

TEST_F(ParserTest, RecordsAreGroupedByChosenTrackInListingOrder) {
  load({
      "Tempo\t0ms\tT01\t120.0 bpm",
      "Note\t0ms\tT02\tC 100ms\tc4\tVel 1",
      "Note\t100ms\tT01\tC 100ms\td4\tVel 1",
      "Tempo\t200ms\tT02\t 60.0 bpm",
  });
  EXPECT_EQ(records({"2", "1"}), (std::vector<std::string>{"N\tP0\tU100\tA_c\to4", "T\tP200\tB60",
                                                            "T\tP0\tB120", "N\tP100\tU100\tA_d\to4"}));
  // A track chosen twice gives its records twice; "01" names the same track as "1".
  EXPECT_EQ(records({"01", "1"}).size(), 4u);
}

TEST_F(ParserTest, ChangeDataFormatProgress) {
  load({"Note\t0ms\tT01\tC 100ms\tc4\tVel 1"});
  form->list2.append("old row");
  form->list2.setSorted(true);
  form->list2.setSortKey(2);
  std::vector<int> values;
  host->onYield = [&] { values.push_back(form->progressBar.value); };
  records({"1", "2"});
  EXPECT_EQ(form->lblprogress.caption, "Change of the format of processing data...");
  EXPECT_EQ(form->progressBar.max, 2);
  EXPECT_EQ(values, (std::vector<int>{0, 0}));
  EXPECT_EQ(form->progressBar.value, 1);
  EXPECT_FALSE(form->progressBar.visible);
  EXPECT_EQ(form->list2.count(), 1);  // emptied first
  EXPECT_FALSE(form->list2.sorted());
  EXPECT_EQ(form->list2.sortKey(), 0);
}

}  // namespace
}  // namespace tonkari::testing
