#include "engine/ageing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/numbers.h"

namespace tonkari::testing {
namespace {

using Strings = std::vector<std::string>;

Strings CounterTexts(const std::vector<int>& soundingPerStep) {
  Strings texts;
  double counter = 0;
  for (int m : soundingPerStep) {
    counter = AgeCounter(counter, m);
    texts.push_back(PlainDecimal(counter));
  }
  return texts;
}

TEST(AgeCounter, RoundsAfterEveryUpdate) {
  // Without the rounding the fourth value would be exactly 5.
  EXPECT_EQ(CounterTexts({2, 6, 6, 6}), (Strings{"1.5", "2.66666666666667", "3.83333333333334", "5.00000000000001"}));
  EXPECT_EQ(CounterTexts({3, 3, 3}), (Strings{"1.33333333333333", "2.66666666666666", "3.99999999999999"}));
  EXPECT_EQ(CounterTexts({1, 1}), (Strings{"2", "4"}));
}

// Many ageings at once give the very double that one ageing a step gives:
// counters followed from 0, and from 15-digit values of higher decades, in
// pieces of random length, for numbers sounding whose 1/m is exact, one
// digit, recurring, a power of two that ties at some decades, and large.
TEST(AgeCounterSteps, SameAsOneAgeingAStep) {
  std::mt19937_64 random(7);
  const int soundings[] = {1, 2, 3, 7, 10, 64, 999, 1808, 4096, 65536, 1000003};
  const double starts[] = {0, 0.25, 7.5, 99999.9, 1234567.89012345, 4503599.62737049, 987654321.123456};
  for (int m : soundings) {
    for (double start : starts) {
      double counter = start;
      for (int piece = 0; piece < 60; ++piece) {
        const auto steps = static_cast<int64_t>(std::uniform_int_distribution<int>(0, 600)(random));
        double expected = counter;
        for (int64_t i = 0; i < steps; ++i) expected = AgeCounter(expected, m);
        const double jumped = AgeCounterSteps(counter, m, steps);
        ASSERT_EQ(jumped, expected) << "m " << m << ", from " << PlainDecimal(counter) << ", " << steps << " steps";
        counter = expected;
      }
    }
  }
}

// Long runs that cross decades and binary ranges, from 0 to past 100000.
TEST(AgeCounterSteps, LongRunsAcrossDecades) {
  for (int m : {3, 1808, 4096}) {
    double expected = 0;
    for (int i = 0; i < 120000; ++i) expected = AgeCounter(expected, m);
    EXPECT_EQ(AgeCounterSteps(0, m, 120000), expected) << "m " << m;
  }
}

}  // namespace
}  // namespace tonkari::testing
