#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tonkari {
namespace {

struct ReadCase {
  const char* text;
  double value;
};

TEST(LeadingNumber, ReadsTheLeadingNumber) {
  const ReadCase cases[] = {
      {"", 0},
      {"abc", 0},             // no number
      {"1500ms", 1500},       // stops at the first other character
      {"  42", 42},           // leading blanks
      {"1 2\t3\n4", 1234},    // blanks, tabs and line feeds inside are skipped
      {"-12.5x", -12.5},
      {"+7", 7},
      {".5", 0.5},
      {"3.", 3},
      {"1.5E3", 1500},
      {"2D2", 200},           // "D" exponent
      {"250\te5", 25000000},  // a tab then "e" and a digit continues the number
      {"1e", 1},              // exponent without digits is not read
      {"4E-2", 0.04},
      {"1.2.3", 1.2},
      {"--1", 0},
      {"-", 0},
      {".", 0},
      {"&H1F", 31},
      {"&hff", 255},
      {"&O17", 15},
      {"&O8", 0},             // 8 is no octal digit
      {"&X1", 0},
      {"& H 1 0", 16},
      {"\r12", 0},            // carriage return is not skipped
      {"0.1", 0.1},
      {"1e-400", 0},
      {"0.333333333333333", 0.333333333333333},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(LeadingNumber, OverflowGivesAnInfinityOfItsSign) {
  EXPECT_EQ(LeadingNumber("1e400"), HUGE_VAL);
  EXPECT_EQ(LeadingNumber("-9D999"), -HUGE_VAL);
}

struct WriteCase {
  double value;
  const char* plain;
};

TEST(PlainDecimal, WritesFifteenSignificantDigits) {
  const WriteCase cases[] = {
      {17, "17"},
      {1.5, "1.5"},
      {1.0 / 3, "0.333333333333333"},
      {8.0 / 3, "2.66666666666667"},
      {-0.25, "-0.25"},
      {0, "0"},
      {-0.0, "0"},
      {1500, "1500"},
      {100, "100"},
      {0.1 + 0.2, "0.3"},            // rounding to 15 digits hides binary noise
      {123456789012345, "123456789012345"},
      {999999999999999.9, "1E+15"},  // rounding reaches the next power of ten
      {1e15, "1E+15"},
      {-2.5e20, "-2.5E+20"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.00000000001, "1.00000000001"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlainDecimal(c.value), c.plain) << c.value;
}

TEST(PlainDecimal, LeadingBlankFormPutsASpaceBeforeZeroAndPositives) {
  EXPECT_EQ(LeadingBlankDecimal(33), " 33");
  EXPECT_EQ(LeadingBlankDecimal(0), " 0");
  EXPECT_EQ(LeadingBlankDecimal(-4), "-4");
  EXPECT_EQ(LeadingBlankDecimal(2.5), " 2.5");
}

TEST(PlainDecimal, ReadsBackAsTheSameNumber) {
  for (double v : {17.0, -3.25, 1e15, 2.5e-7, 123456.789})
    EXPECT_DOUBLE_EQ(LeadingNumber(PlainDecimal(v)), v) << v;
}

struct RoundCase {
  double value, even, truncated, down;
};

TEST(Rounding, TheThreeRoundingWords) {
  const RoundCase cases[] = {
      {2.5, 2, 2, 2},
      {3.5, 4, 3, 3},
      {-2.5, -2, -2, -3},
      {-3.5, -4, -3, -4},
      {-7.9, -8, -7, -8},
      {7.9, 8, 7, 7},
      {2.4999, 2, 2, 2},
      {-0.5, 0, 0, -1},
      {5, 5, 5, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
    EXPECT_EQ(Truncate(c.value), c.truncated) << c.value;
    EXPECT_EQ(RoundDown(c.value), c.down) << c.value;
  }
}

TEST(RoundTo15Digits, AgreesWithTheDecimalText) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int> sounding(1, 300);
  std::uniform_real_distribution<double> wide(1.0, 1e14);
  // Values of every magnitude, and values like the walk's counters (whole plus 1/m).
  for (int i = 0; i < 200000; ++i) {
    const double x = (i % 2 == 0) ? wide(random) : (i % 5000) + 1.0 / sounding(random);
    ASSERT_EQ(RoundTo15Digits(x), LeadingNumber(PlainDecimal(x))) << PlainDecimal(x);
  }
  // 32769 / 32768 and 32771 / 32768 lie exactly halfway between two 15-digit values.
  for (double x : {0.0, 0.5, -2.75, 1e15, 123456789012345678.0, 0.1 + 0.2, 32769.0 / 32768, 32771.0 / 32768}) {
    EXPECT_EQ(RoundTo15Digits(x), LeadingNumber(PlainDecimal(x))) << x;
  }
}

}  // namespace
}  // namespace tonkari
