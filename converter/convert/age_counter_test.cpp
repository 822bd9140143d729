/*
 * Checks the rounding a counter gets after each step. CounterTexts chains updates from zero, so a
 * rounding in one step carries into the next, while the second test compares single roundings with
 * writing the decimal text and reading it back. The generator's seed is fixed, so a failing value
 * comes up again.
 */
#include "convert/age_counter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/numbers.h"

namespace tonkari {
namespace {

std::vector<std::string> CounterTexts(const std::vector<int>& soundingPerStep) {
  std::vector<std::string> texts;
  double counter = 0;
  for (int m : soundingPerStep) {
    counter = AgeCounter(counter, m);
    texts.push_back(PlainDecimal(counter));
  }
  return texts;
}

TEST(AgeCounter, RoundsAfterEveryUpdate) {
  // Without the rounding the fourth value would be exactly 5.
  EXPECT_EQ(CounterTexts({2, 6, 6, 6}),
            (std::vector<std::string>{"1.5", "2.66666666666667", "3.83333333333334", "5.00000000000001"}));
  EXPECT_EQ(CounterTexts({3, 3, 3}),
            (std::vector<std::string>{"1.33333333333333", "2.66666666666666", "3.99999999999999"}));
  EXPECT_EQ(CounterTexts({1, 1}), (std::vector<std::string>{"2", "4"}));
}

TEST(AgeCounter, FastRoundingAgreesWithTheDecimalText) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int> sounding(1, 300);
  std::uniform_real_distribution<double> wide(1.0, 1e14);
  for (int i = 0; i < 200000; ++i) {
    const double x = (i % 2 == 0) ? wide(random) : (i % 5000) + 1.0 / sounding(random);
    // Odd i gives a whole part from 1 to 4999 plus 1/m, the shape real counters have.
    ASSERT_EQ(RoundTo15Digits(x), LeadingNumber(PlainDecimal(x))) << PlainDecimal(x);
  }
  // 32769 / 32768 and 32771 / 32768 lie exactly halfway between two 15-digit values.
  for (double x : {0.0, 0.5, -2.75, 1e15, 123456789012345678.0, 0.1 + 0.2, 32769.0 / 32768, 32771.0 / 32768}) {
    // 32769 / 32768 scales to 100003051757812.5 and stays at the even ...812; 32771 / 32768 scales
    // to 100009155273437.5 and goes up to ...438.
    EXPECT_EQ(RoundTo15Digits(x), LeadingNumber(PlainDecimal(x))) << x;
  }
}

}  // namespace
}  // namespace tonkari
