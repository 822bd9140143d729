#pragma once
// The number rules shared by every step: reading a text as a number, writing
// a number as text, and the rounding words.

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

}  // namespace tonkari
