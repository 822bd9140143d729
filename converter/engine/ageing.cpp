#include "engine/ageing.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/numbers.h"

namespace tonkari {
namespace {

using Wide = unsigned __int128;

// Where many ageings can be followed in whole numbers. Inside one decade a
// counter rounded to 15 digits is a whole number C of units of 10^(e-14)
// (C = counter x scale), and inside one binary range [2^(x-1), 2^x) its
// double is a whole number N of 2^-shift. There (counter + 1) is exact and
// adding 1/m always adds the same `addend` of 2^-shift, so an ageing takes
// C to the rounding of (N + addend) x scale / 2^shift:
//   C + whole + (G + rest) / 2^shift,
// with whole and rest the quotient and remainder of addend x scale by
// 2^shift, and G = N x scale - C x 2^shift the counter's distance to its
// double, of magnitude at most scale / 2 (below 0.12 x 2^shift).
struct Range {
  int64_t units;  // C
  int64_t top;    // the units where the decade or the binary range ends
  int64_t scale;  // units per 1
  int shift;
  int64_t whole;
  int64_t rest;
};

std::optional<Range> RangeOf(double counter, int sounding) {
  using round15_detail::kPow10;
  if (!(counter >= 1 && counter < 1e15) || sounding < 1) return std::nullopt;
  int decade = 0;
  while (decade < 14 && counter >= kPow10[decade + 1]) ++decade;
  const double scale = kPow10[14 - decade];
  const auto units = static_cast<int64_t>(std::nearbyint(counter * scale));
  if (static_cast<double>(units) / scale != counter) return std::nullopt;  // not a 15-digit value

  int exponent = 0;  // counter = f x 2^exponent with f in [0.5, 1)
  std::frexp(counter, &exponent);
  const int shift = 53 - exponent;  // from 3 (below 1e15) to 52
  // 1/m in 2^-shift; a tie would round by the parity of the counter.
  const double fraction = std::ldexp(1.0 / sounding, shift);
  if (fraction - std::floor(fraction) == 0.5) return std::nullopt;
  const int64_t addend = (int64_t{1} << shift) + static_cast<int64_t>(std::nearbyint(fraction));

  const Wide scaled = static_cast<Wide>(addend) * static_cast<Wide>(static_cast<int64_t>(scale));
  const auto binaryTop = static_cast<int64_t>(std::ldexp(scale, exponent));
  return Range{units,
               std::min<int64_t>(binaryTop, 1'000'000'000'000'000),  // the decade ends at 10^15 units
               static_cast<int64_t>(scale),
               shift,
               static_cast<int64_t>(scaled >> shift),
               static_cast<int64_t>(scaled & ((Wide{1} << shift) - 1))};
}

// Follows up to `steps` ageings inside the range, taking off those done;
// stops before an ageing whose sum could leave the range (C + whole + 2
// reaching the top) and before a tie.
double AgeInRange(const Range& range, int64_t& steps) {
  const int64_t half = int64_t{1} << (range.shift - 1);
  const int64_t distance = range.rest > half ? range.rest - half : half - range.rest;
  int64_t units = range.units;
  const int64_t last = range.top - range.whole - 3;  // the largest C an ageing may start from
  if (2 * distance > range.scale) {
    // |G| <= scale / 2 cannot move the sum across the half: every ageing adds the same.
    const int64_t step = range.whole + (range.rest > half ? 1 : 0);
    const int64_t taken = units > last ? 0 : std::min(steps, (last - units) / step + 1);
    steps -= taken;
    return static_cast<double>(units + taken * step) / static_cast<double>(range.scale);
  }
  // The added units depend on G, which follows from C x 2^shift modulo
  // scale (the remainder R): G = -R, or scale - R above the half.
  const auto remainder = [&](int64_t value) {
    return static_cast<int64_t>((static_cast<Wide>(value) << range.shift) % static_cast<Wide>(range.scale));
  };
  int64_t r = remainder(units);
  const int64_t moveDown = remainder(range.whole);  // what adding whole units does to R
  const int64_t moveUp = remainder(range.whole + 1);
  const int64_t threshold = half - range.rest;  // one unit more when G passes it
  while (steps > 0 && units <= last) {
    if (2 * r == range.scale) break;  // the counter's double is a tie
    const int64_t g = 2 * r < range.scale ? -r : range.scale - r;
    if (g == threshold) break;  // the sum lies halfway
    const bool up = g > threshold;
    units += range.whole + (up ? 1 : 0);
    r += up ? moveUp : moveDown;
    if (r >= range.scale) r -= range.scale;
    --steps;
  }
  return static_cast<double>(units) / static_cast<double>(range.scale);
}

}  // namespace

double AgeCounter(double counter, int sounding) { return RoundTo15Digits(counter + 1 + 1.0 / sounding); }

namespace {

// Bounds of roundings, for each unit of a counter: one ageing's (the
// 15-digit rounding below 5e-15, the double sums below 3.4e-16, and the
// shared sum's at most three stretches a step below 1.8e-15), and the
// shared sum's for one stretch.
constexpr double kAgeingRounding = 8e-15;
constexpr double kStretchRounding = 6e-16;
// A group is looked at once its estimate comes this near its soonest end
// (a counter grows by 1 or more an ageing), and its counter worked out
// exactly before its bound grows beyond kWidest, so that between two looks
// the bound stays below kNear.
constexpr double kNear = 0.3;
constexpr double kWidest = 0.2;

}  // namespace

GroupAges::GroupAges(bool onePerStep, int64_t steps)
    : onePerStep_(onePerStep), mostCounter_(2 * static_cast<double>(steps) + 4) {}

size_t GroupAges::enter(double soonestEnd, int t) {
  close();
  size_t number = groups_.size();
  if (free_.empty()) {
    groups_.emplace_back();
  } else {
    number = free_.back();
    free_.pop_back();
  }
  groups_[number] = {0, stretches_.size(), soonestEnd, t, true};
  schedule(number);
  return number;
}

void GroupAges::leave(size_t group) {
  groups_[group].live = false;
  free_.push_back(group);
}

void GroupAges::restart(int sounding) {
  close();
  open_.sounding = sounding;
  open_.increment = increment(sounding);
}

double GroupAges::increment(int sounding) const { return onePerStep_ ? 1 : 1 + 1.0 / sounding; }

double GroupAges::sumError() const {
  return onePerStep_ ? 0 : boundaries_.back().error + 2 * sum() * kStretchRounding;
}

void GroupAges::close() {
  if (open_.steps == 0) return;
  if (stretches_.size() >= trimAt_) trim();
  const double added = static_cast<double>(open_.steps) * open_.increment;
  const Boundary& last = boundaries_.back();
  boundaries_.push_back({last.sum + added, onePerStep_ ? 0 : last.error + (last.sum + 2 * added) * kStretchRounding,
                         last.ageings + open_.steps});
  stretches_.push_back(open_);
  open_.steps = 0;
}

void GroupAges::trim() {
  size_t first = stretches_.size();
  for (const Group& group : groups_) {
    if (group.live) first = std::min(first, group.from);
  }
  stretches_.erase(stretches_.begin(), stretches_.begin() + static_cast<std::ptrdiff_t>(first));
  boundaries_.erase(boundaries_.begin(), boundaries_.begin() + static_cast<std::ptrdiff_t>(first));
  for (Group& group : groups_) {
    if (group.live) group.from -= first;
  }
  trimAt_ = std::max<size_t>(64, 2 * stretches_.size());
}

double GroupAges::deadline(const Group& group) const {
  // The sum grows by 1 or more an ageing: no more ageings than it grew by.
  if (onePerStep_) return std::numeric_limits<double>::infinity();
  return boundaries_[group.from].sum + kWidest / ((mostCounter_ + 2) * kAgeingRounding);
}

double GroupAges::spread(const Group& group) const {
  if (onePerStep_) return 0;  // whole numbers, exact
  const auto ageings = static_cast<double>(boundaries_.back().ageings + open_.steps - boundaries_[group.from].ageings);
  return ageings * (mostCounter_ + 2) * kAgeingRounding + (sumError() - boundaries_[group.from].error) +
         (sum() + std::fabs(group.counter) + mostCounter_) * 4e-16;
}

GroupAges::Bounds GroupAges::bounds(size_t number) const {
  const Group& group = groups_[number];
  const double estimate = group.counter + (sum() - boundaries_[group.from].sum);
  const double spread = this->spread(group);
  return {estimate - spread, estimate + spread};
}

double GroupAges::counter(size_t number) {
  close();
  Group& group = groups_[number];
  if (onePerStep_) {
    group.counter += static_cast<double>(boundaries_.back().ageings - boundaries_[group.from].ageings);
  } else {
    for (size_t i = group.from; i < stretches_.size(); ++i) {
      group.counter = AgeCounterSteps(group.counter, stretches_[i].sounding, stretches_[i].steps);
    }
  }
  group.from = stretches_.size();
  return group.counter;
}

int64_t GroupAges::quietAgeings(int sounding) const {
  if (visits_.empty()) return std::numeric_limits<int64_t>::max();
  const double room = (visits_.top().first - sum()) / increment(sounding) * (1 - 1e-9) - 1;
  return room > 0 ? static_cast<int64_t>(std::min(room, 1e15)) : 0;
}

void GroupAges::takeDue(std::vector<size_t>& due) {
  due.clear();
  const double now = sum();
  while (!visits_.empty() && visits_.top().first <= now) {
    due.push_back(visits_.top().second);
    visits_.pop();
  }
  // Counters whose bound reached its widest start again from their exact value.
  for (size_t group : due) {
    if (now >= deadline(groups_[group])) counter(group);
  }
}

void GroupAges::update(size_t group, double soonestEnd) {
  groups_[group].soonestEnd = soonestEnd;
  schedule(group);
}

void GroupAges::schedule(size_t number) {
  const Group& group = groups_[number];
  if (!(group.soonestEnd < std::numeric_limits<double>::infinity())) return;  // NaN or infinite: never ends
  double at = boundaries_[group.from].sum - group.counter + group.soonestEnd - kNear;
  at = std::min(at, deadline(group));
  visits_.push({at, number});
}

namespace {

// Where 1/m is 2^-j and the counter a whole number of 2^-j, every sum below
// 10^(15 - j) is a double with at most j decimals and 15 digits: exact, and
// kept by the rounding. The counter after the steps, if all stay below.
std::optional<double> AgeDyadic(double counter, int sounding, int64_t steps) {
  const auto m = static_cast<unsigned>(sounding);
  if (steps < 1 || sounding < 1 || !std::has_single_bit(m) || !(counter >= 0)) return std::nullopt;
  const int j = std::countr_zero(m);
  if (j > 14) return std::nullopt;  // beyond, every sum passes the bound
  const double units = counter * sounding;  // exact: a power of two
  if (units != std::floor(units)) return std::nullopt;
  // A sum at or beyond the bound cannot round to below it.
  const double end = counter + static_cast<double>(steps) * (1 + 1.0 / sounding);
  const double bound = j == 0 ? 1e15 : round15_detail::kPow10[15 - j];
  if (!(end < bound)) return std::nullopt;
  return end;
}

}  // namespace

double AgeCounterSteps(double counter, int sounding, int64_t steps) {
  if (const std::optional<double> end = AgeDyadic(counter, sounding, steps)) return *end;
  // A few plain ageings cost less than setting up a range.
  constexpr int64_t kFewSteps = 8;
  while (steps > 0) {
    double rangeEnd = std::numeric_limits<double>::infinity();
    if (steps > kFewSteps) {
      if (const std::optional<Range> range = RangeOf(counter, sounding)) {
        counter = AgeInRange(*range, steps);
        // Stopped near the range's end (or at a tie): plain ageings until the counter leaves the
        // range, where the next one starts, instead of a range set up again to no avail.
        rangeEnd = static_cast<double>(range->top) / static_cast<double>(range->scale);
      }
    }
    // Few steps, a range's end, a tie, or a counter outside the fast range: a few plain ageings.
    for (const int64_t end = steps - std::min(steps, kFewSteps); steps > end; --steps) {
      counter = AgeCounter(counter, sounding);
      if (counter >= rangeEnd) {
        --steps;
        break;
      }
    }
  }
  return counter;
}

}  // namespace tonkari
