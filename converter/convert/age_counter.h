// The ageing rule of the active-note table: counters are real numbers kept
// to 15 significant decimal digits after every update.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace tonkari {

// Counters are rounded for every sounding note at every step, so the common
// case is inline and the rest out of line.
namespace age_counter_detail {

inline constexpr std::array<double, 15> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};

// RoundTo15Digits for magnitudes outside [1, 1e15) and for values that lie
// exactly halfway between two 15-digit numbers once scaled.
double RoundRareCase(double x);

}  // namespace age_counter_detail

// The value that the 15-significant-digit decimal text of x reads back as
// (the nearest double to x rounded to 15 digits, exact ties to even).
//
// Counters run from 1 upward, so the range [1, 1e15) takes an exact fast
// path: x * 10^k (15 digits before the point) is rounded once; the rounding
// down of that product to a whole number and its distance to the half are
// exact, and the product's rounding error is smaller than its ulp, so it
// can only decide an exact tie. Dividing the 15-digit whole number by the
// exactly representable 10^k gives the correctly rounded double, which is
// what reading the decimal text back gives.
inline double RoundTo15Digits(double x) {
  using age_counter_detail::kPow10;
  const double a = std::fabs(x);
  if (!(a >= 1.0 && a < 1e15)) return age_counter_detail::RoundRareCase(x);
  int exponent = 0;  // a lies in [10^exponent, 10^(exponent + 1))
  while (exponent < 14 && a >= kPow10[exponent + 1]) ++exponent;
  const double scale = kPow10[14 - exponent];
  const double product = a * scale;
  // The rounding down of a positive product below 1e15, without a call to floor.
  const double whole = static_cast<double>(static_cast<int64_t>(product));
  const double fromHalf = (product - whole) - 0.5;
  if (fromHalf == 0) return age_counter_detail::RoundRareCase(x);
  return std::copysign((fromHalf > 0 ? whole + 1 : whole) / scale, x);
}

// A counter after one step with `sounding` notes active:
// old + 1 + 1/sounding, rounded to 15 significant digits.
inline double AgeCounter(double counter, int sounding) { return RoundTo15Digits(counter + 1 + 1.0 / sounding); }

}  // namespace tonkari
