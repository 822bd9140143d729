#include "engine/ageing.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Where 1/m is a power of two the sums stay exact up to a bound that
// depends on m (10^15, 10^14 for halves, ...): runs from a whole number of
// 1/m that end just below it, or pass it by one ageing or many, and from a
// counter of more binary digits; at the bound the rounding to 15 digits
// starts to change the sums.
TEST(AgeCounterSteps, PowerOfTwoSoundingUpToWhereSumsStayExact) {
  struct Case {
    int m;
    double start;
  };
  const Case cases[] = {{1, 1e15 - 41}, {2, 1e14 - 30.5}, {4, 1e13 - 25.25}, {64, 1e9 - 20.015625},
                        {4096, 1000 - 21.000244140625}, {16384, 10 - 5.00006103515625}, {2, 1e14 - 30.25},
                        {32768, 1.5}};
  for (const Case& c : cases) {
    double expected = c.start;
    for (int64_t steps = 1; steps <= 40; ++steps) {
      expected = AgeCounter(expected, c.m);
      ASSERT_EQ(AgeCounterSteps(c.start, c.m, steps), expected)
          << "m " << c.m << ", from " << PlainDecimal(c.start) << ", " << steps << " steps";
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


// GroupAges against a counter aged one step at a time for each group:
// groups enter and end while the number sounding changes (whole, recurring,
// power-of-two and large 1/m), and at every step no group whose counter
// passed its soonest end is left unscheduled, a due group's bounds hold its
// counter (never wider than 0.6), and its exact counter is the reference's.
// A walk of huge length makes every bound widen fast, so that counters are
// worked out again from their exact values often; the modes that age by 1
// are followed too.
TEST(GroupAges, FollowsEveryGroupsCounter) {
  struct Case {
    const char* what;
    bool onePerStep;
    int64_t steps;
  };
  const Case cases[] = {{"1 + 1/m", false, 20000}, {"1 + 1/m, wide bounds", false, 1'000'000'000'000}, {"1", true, 20000}};
  const int soundings[] = {1, 2, 3, 7, 16, 64, 1808};
  for (const Case& c : cases) {
    std::mt19937_64 random(5);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    GroupAges ages(c.onePerStep, c.steps);
    struct Live {
      size_t number;
      double counter;  // the reference
      double soonestEnd;
    };
    std::vector<Live> live;
    std::vector<size_t> due;
    const auto age = [&](int m) {
      for (Live& group : live) group.counter = c.onePerStep ? group.counter + 1 : AgeCounter(group.counter, m);
    };
    int m = 3;
    for (int step = 0; step < 20000; ++step) {
      if (below(50) == 0) m = soundings[below(7)];
      const std::string what = std::string(c.what) + ", step " + std::to_string(step);
      if (below(20) == 0) {
        // As many ageings as GroupAges calls quiet: none may make a group
        // due (a group due already leaves none).
        const int64_t quiet = std::min<int64_t>(ages.quietAgeings(m), 200);
        for (int64_t i = 0; i < quiet; ++i) age(m);
        ages.age(quiet, m);
        if (quiet > 0) {
          ASSERT_FALSE(ages.due()) << what;
        }
      }
      age(m);
      ages.age(1, m);
      if (ages.due()) {
        ages.takeDue(due);
        for (size_t number : due) {
          const auto group = std::find_if(live.begin(), live.end(), [&](const Live& g) { return g.number == number; });
          ASSERT_NE(group, live.end()) << what;
          const GroupAges::Bounds bounds = ages.bounds(number);
          EXPECT_LE(bounds.low, group->counter) << what;
          EXPECT_GE(bounds.high, group->counter) << what;
          EXPECT_LT(bounds.high - bounds.low, 0.6) << what << ": the bound widened too far before a look";
          if (group->counter > group->soonestEnd) {
            ages.leave(number);
            live.erase(group);
          } else {
            ages.update(number, group->soonestEnd);
          }
        }
      }
      for (const Live& group : live) ASSERT_LE(group.counter, group.soonestEnd) << what << ": not due";
      if (!live.empty() && below(10) == 0) {
        const Live& group = live[static_cast<size_t>(below(static_cast<int>(live.size())))];
        ASSERT_EQ(ages.counter(group.number), group.counter) << what;
      }
      if (below(8) == 0) {
        const double soonestEnd = below(3) + below(2) * below(400) + (below(10) == 0 ? below(5000) : 0);
        live.push_back({ages.enter(soonestEnd, step), 0, soonestEnd});
      }
    }
    EXPECT_FALSE(live.empty()) << c.what;
  }
}

}  // namespace
}  // namespace tonkari::testing
