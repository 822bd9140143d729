#pragma once
// The number rules shared by every step: reading a text as a number, writing
// a number as text, and the rounding words.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace tonkari {

// Leading number of a text: blanks, tabs and line feeds anywhere are skipped;
// then an optional sign, digits, "." and fraction, and an exponent written
// "E" or "D" (either case); "&H" / "&O" start a hexadecimal / octal number.
// Reading stops at the first other character; no number reads as 0.
double LeadingNumber(std::string_view text);

// A number's decimal text held in a small buffer of its own: what the steps
// that write millions of cells use, without allocating.
class DecimalText {
 public:
  std::string_view view() const { return {chars_, size_}; }
  operator std::string_view() const { return view(); }

 private:
  friend DecimalText PlainDecimalText(double value);
  friend DecimalText LeadingBlankDecimalText(double value);
  void assign(std::string_view text);

  char chars_[32];  // the longest text, "-1.23456789012345E-300", takes 22
  unsigned char size_ = 0;
};

// Plain decimal text: 15 significant digits, trailing zeros dropped, no
// leading blank ("17", "1.5", "-0.25", "2.66666666666667"). Magnitudes of
// 1E+15 and above, or below 1E-04, are written with an exponent ("1E+15").
DecimalText PlainDecimalText(double value);
std::string PlainDecimal(double value);

// The same with one space in front of zero and positive values (" 33").
DecimalText LeadingBlankDecimalText(double value);
std::string LeadingBlankDecimal(double value);

// Nearest whole number, ties to the even one (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// Cut toward zero (-7.9 -> -7).
double Truncate(double value);
// Largest whole number not greater than the value (-7.9 -> -8).
double RoundDown(double value);

// The walk rounds every sounding note's counter at every step, so the
// common case is inline and the rest out of line.
namespace round15_detail {

inline constexpr std::array<double, 15> kPow10 = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};

// RoundTo15Digits for magnitudes outside [1, 1e15) and for values that lie
// exactly halfway between two 15-digit numbers once scaled.
double RoundRareCase(double x);

}  // namespace round15_detail

// The value that the 15-significant-digit decimal text of x reads back as
// (the nearest double to x rounded to 15 digits, exact ties to even).
//
// The range [1, 1e15) takes an exact fast path: x * 10^k (15 digits before the point) is rounded once; the rounding
// down of that product to a whole number and its distance to the half are
// exact, and the product's rounding error is smaller than its ulp, so it
// can only decide an exact tie. Dividing the 15-digit whole number by the
// exactly representable 10^k gives the correctly rounded double, which is
// what reading the decimal text back gives. A whole number there has at
// most 15 digits and reads back as itself, as the timeline's values and the
// listing's ms mostly are.
inline double RoundTo15Digits(double x) {
  using round15_detail::kPow10;
  const double a = std::fabs(x);
  if (!(a >= 1.0 && a < 1e15)) return round15_detail::RoundRareCase(x);
  if (a == static_cast<double>(static_cast<int64_t>(a))) return x;
  int exponent = 0;  // a lies in [10^exponent, 10^(exponent + 1))
  while (exponent < 14 && a >= kPow10[exponent + 1]) ++exponent;
  const double scale = kPow10[14 - exponent];
  const double product = a * scale;
  // The rounding down of a positive product below 1e15, without a call to floor.
  const double whole = static_cast<double>(static_cast<int64_t>(product));
  const double fromHalf = (product - whole) - 0.5;
  if (fromHalf == 0) return round15_detail::RoundRareCase(x);
  return std::copysign((fromHalf > 0 ? whole + 1 : whole) / scale, x);
}

}  // namespace tonkari
