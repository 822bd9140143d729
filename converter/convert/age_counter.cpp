#include "convert/age_counter.h"

#include "core/numbers.h"

namespace tonkari::age_counter_detail {

double RoundRareCase(double x) {
  const double a = std::fabs(x);
  // Outside the fast range: write the plain decimal text and read it back.
  if (!(a >= 1.0 && a < 1e15)) return LeadingNumber(PlainDecimal(x));
  int exponent = 0;
  while (exponent < 14 && a >= kPow10[exponent + 1]) ++exponent;
  const double scale = kPow10[14 - exponent];
  const double product = a * scale;
  const double whole = static_cast<double>(static_cast<int64_t>(product));
  // The rounded product lies exactly halfway: the exact product (the rounded
  // one plus its error, from fma) decides, and an exact half goes to even.
  const double error = std::fma(a, scale, -product);
  const bool up = error > 0 || (error == 0 && std::fmod(whole, 2.0) != 0);
  return std::copysign((up ? whole + 1 : whole) / scale, x);
}

}  // namespace tonkari::age_counter_detail
