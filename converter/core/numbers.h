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

// Plain decimal text: 15 significant digits, trailing zeros dropped, no
// leading blank ("17", "1.5", "-0.25", "2.66666666666667"). Magnitudes of
// 1E+15 and above, or below 1E-04, are written with an exponent ("1E+15").
std::string PlainDecimal(double value);

// The same with one space in front of zero and positive values (" 33").
std::string LeadingBlankDecimal(double value);

// Nearest whole number, ties to the even one (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
// Cut toward zero (-7.9 -> -7).
double Truncate(double value);
// Largest whole number not greater than the value (-7.9 -> -8).
double RoundDown(double value);

}  // namespace tonkari
