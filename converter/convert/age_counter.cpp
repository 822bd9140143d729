#include "convert/age_counter.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "core/numbers.h"

namespace tonkari {
namespace {

constexpr std::array<double, 15> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};

// General path: write the plain decimal text and read it back; exact but slow.
double RoundThroughText(double x) { return LeadingNumber(PlainDecimal(x)); }

}  // namespace

// Counters run from 1 upward and are updated once per step for every
// sounding note, so the common range [1, 1e15) takes an exact fast path:
// x * 10^k is split into its rounded product and the exact error (fma), the
// 15-digit integer is rounded from the exact value, and dividing it by the
// exactly representable 10^k gives the correctly rounded double, which is
// what reading the decimal text back gives.
double RoundTo15Digits(double x) {
  const double a = std::fabs(x);
  if (!(a >= 1.0 && a < 1e15)) return RoundThroughText(x);
  int exponent = 0;  // a lies in [10^exponent, 10^(exponent + 1))
  while (exponent < 14 && a >= kPow10[exponent + 1]) ++exponent;
  const double scale = kPow10[14 - exponent];
  const double product = a * scale;
  const double error = std::fma(a, scale, -product);
  // The rounding down of a positive product below 1e15, without a call to floor.
  const double whole = static_cast<double>(static_cast<int64_t>(product));
  // product - whole is exact, and a multiple of the product's ulp, which is
  // larger than |error| whenever the difference to 0.5 is not zero.
  const double fromHalf = (product - whole) - 0.5;
  double digits = whole;
  if (fromHalf > 0 || (fromHalf == 0 && error > 0)) {
    digits = whole + 1;
  } else if (fromHalf == 0 && error == 0 && std::fmod(whole, 2.0) != 0) {
    digits = whole + 1;
  }
  return std::copysign(digits / scale, x);
}

}  // namespace tonkari
