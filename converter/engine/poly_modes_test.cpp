/*
 * Checks that each entry of kPolyModes can be found by word and by mode, and pins the captions at
 * its head.
 */
#include "engine/poly_modes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tonkari {
namespace {

TEST(PolyModes, EveryModeIsFoundByItsWordAndHasItsOwnEntry) {
  std::set<std::string_view> words, captions;
  for (const PolyModeInfo& info : kPolyModes) {
    EXPECT_EQ(PolyModeNamed(info.word), info.mode) << info.word;
    // Comparing addresses, not contents: if two entries shared a mode, one of them would fail
    // here.
    EXPECT_EQ(&InfoOf(info.mode), &info) << info.word;
    EXPECT_FALSE(info.help.empty()) << info.word;
    EXPECT_TRUE(words.insert(info.word).second) << "word named twice: " << info.word;
    EXPECT_TRUE(captions.insert(info.caption).second) << "caption named twice: " << info.caption;
  }
  // A caption is no word: the lookup tells "Alternation" from "alternation".
  EXPECT_EQ(PolyModeNamed("Alternation"), std::nullopt);
  EXPECT_EQ(PolyModeNamed(""), std::nullopt);
}

TEST(PolyModes, TheWindowsFirstFourKeepTheirCaptionsAndOrder) {
  const char* const captions[] = {"Alternation", "Average frequency", "first note", "Last note"};
  for (size_t i = 0; i < std::size(captions); ++i) EXPECT_EQ(kPolyModes[i].caption, captions[i]) << i;
  // rfind from position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(PolyModeWords().rfind("alternation, average, first", 0), 0u) << PolyModeWords();
}

}  // namespace
}  // namespace tonkari
