/*
 * Checks how equal step rows are merged into note and duration pairs. Each case fills listnotes
 * through the fixture's helper, runs OptimizeData on the form and reads back List3, the size
 * caption and the progress state. The form is shared by the cases of a test, so what one run
 * leaves behind is there for the next.
 */
#include <gtest/gtest.h>

#include "app/model_fixture.h"
#include "convert/note_table_rows.h"

namespace tonkari::testing {
namespace {

using Strings = std::vector<std::string>;

class OptimizeDataTest : public ModelTest {
 protected:
  void optimize(const Strings& steps) {
    form->listnotes.clear();
    // append returns the new row's number, which setCell needs; OptimizeData itself reads just
    // column 1.
    for (const std::string& note : steps) form->listnotes.setCell(form->listnotes.append(note), 2, "1");
    form->OptimizeData();
  }
};

Strings Repeat(const std::string& note, int times) { return Strings(static_cast<size_t>(times), note); }

TEST_F(OptimizeDataTest, MergesRunsAndSplitsAt255) {
  struct Case {
    const char* what;
    Strings steps;
    Strings notes, durations;
    std::string size;
  };
  // The size is two per pair plus one: 600 steps give 255 + 255 + 90, three pairs, so 7.
  const std::vector<Case> cases = {
      {"runs", {"pause", "pause", "_c5", "_c5", "_c5", "_e5"}, {"pause", "_c5", "_e5"}, {"2", "3", "1"}, "7 octets"},
      {"single step", {"_c5"}, {"_c5"}, {"1"}, "3 octets"},
      {"separated equal notes stay apart", {"_c5", "_e5", "_c5"}, {"_c5", "_e5", "_c5"}, {"1", "1", "1"}, "7 octets"},
      {"case-sensitive", {"_c5", "_C5"}, {"_c5", "_C5"}, {"1", "1"}, "5 octets"},
      {"255", Repeat("_c5", 255), {"_c5"}, {"255"}, "3 octets"},
      {"256", Repeat("_c5", 256), Repeat("_c5", 2), {"255", "1"}, "5 octets"},
      {"510", Repeat("pause", 510), Repeat("pause", 2), {"255", "255"}, "5 octets"},
      {"600", Repeat("_c5", 600), Repeat("_c5", 3), {"255", "255", "90"}, "7 octets"},
  };
  for (const Case& c : cases) {
    optimize(c.steps);
    EXPECT_EQ(ColumnOf(form->List3, 1), c.notes) << c.what;
    EXPECT_EQ(ColumnOf(form->List3, 2), c.durations) << c.what;
    EXPECT_EQ(form->txtsize.caption, c.size) << c.what;
    EXPECT_FALSE(form->progressBar.visible) << c.what;
    EXPECT_FALSE(form->busyPointer) << c.what;
  }
}

// The empty run clears List3 but returns before the caption is written, so "3 octets" from the
// first run stays.
TEST_F(OptimizeDataTest, NoStepsLeavesTheSizeOfTheLastConversion) {
  optimize({"_c5"});
  optimize({});
  EXPECT_TRUE(form->List3.empty());
  EXPECT_EQ(form->txtsize.caption, "3 octets");
}

}  // namespace
}  // namespace tonkari::testing
