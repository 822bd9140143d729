/*
 * Pins the frequency formula to fixed whole-hertz values and the two name mappings to tables of
 * cases. The cases sit mostly where an error would show first: the ends of the table, octave
 * changes and tokens with an unknown letter or none.
 */
#include "engine/frequency_table.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tonkari {
namespace {

TEST(FrequencyTable, MatchesThePublishedRows) {
  // Each row is one octave of twelve entries, keyed by its first entry; entry 36 is about 261.6
  // Hz, so 261 also proves rounding down.
  const std::vector<std::pair<int, std::vector<int>>> rows = {
      {0, {32, 34, 36, 38, 41, 43, 46, 48, 51, 55, 58, 61}},
      {36, {261, 277, 293, 311, 329, 349, 369, 391, 415, 440, 466, 493}},
      {60, {1046, 1108, 1174, 1244, 1318, 1396, 1479, 1567, 1661, 1760, 1864, 1975}},
      {108, {16744, 17739, 18794, 19912, 21096, 22350, 23679, 25087, 26579, 28160, 29834, 31608}},
  };
  for (const auto& [first, values] : rows) {
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(FrequencyOfEntry(first + static_cast<int>(i)), values[i]) << "entry " << first + i;
    }
  }
}

TEST(FrequencyTable, EveryEntryRises) {
  EXPECT_EQ(kFrequencyEntries, 120);
  EXPECT_EQ(FrequencyOfEntry(0), 32);
  EXPECT_EQ(FrequencyOfEntry(45), 440);
  EXPECT_EQ(FrequencyOfEntry(119), 31608);
  // Neighbours are closest at the low end, nearly 2 Hz apart, so rounding down must not make two
  // entries equal.
  for (int e = 1; e < kFrequencyEntries; ++e) EXPECT_LT(FrequencyOfEntry(e - 1), FrequencyOfEntry(e));
}

TEST(FrequencyTable, NoteTokenSetsTheSemitone) {
  const std::vector<std::tuple<std::string, int, int>> cases = {
      // token, semitone before, semitone after
      {"_c", 0, 1},  {"_cd", 0, 2}, {"_d", 0, 3},  {"_dd", 0, 4},  {"_e", 0, 5},
      {"_f", 0, 6},  {"_fd", 0, 7}, {"_g", 0, 8},  {"_gd", 0, 9},  {"_a", 0, 10},
      {"_ad", 0, 11}, {"_b", 0, 12}, {"_eb", 0, 4},
      {"_x", 7, 7},   // unknown letter keeps the previous semitone
      {"_xd", 7, 8},  // ... and its sharp still counts
      {"", 5, 5},
  };
  for (const auto& [token, before, after] : cases) {
    // The token updates its argument in place, so the constant case needs a copy.
    int semitone = before;
    ApplyNoteToken(token, semitone);
    EXPECT_EQ(semitone, after) << token;
  }
}

TEST(FrequencyTable, PositionNames) {
  // The pairs 12 and 13, and 108 and 109, straddle octave changes.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "_c0"}, {12, "_b0"}, {13, "_c1"}, {42, "_f3"}, {61, "_c5"},
      {62, "_cd5"}, {65, "_e5"}, {108, "_b8"}, {109, "_c9"}, {120, "_b9"},
  };
  for (const auto& [position, name] : cases) EXPECT_EQ(PositionName(position), name) << position;
}

}  // namespace
}  // namespace tonkari
