#pragma once
// Sorting a working table by one column as text, numbers or dates.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/table.h"

namespace tonkari {

enum SortKind : int32_t { kSortText = 0, kSortNumbers = 1, kSortDates = 2 };

// Orders the rows of `table` by `column` (from 1), stably, and leaves the
// table in sorted mode with that key and order. Numbers: cells that are not
// numbers first, then negatives from the most negative, then 0 and above;
// values are compared rounded to 10 decimals. Dates: by date and time to the
// second ("YYYY-MM-DD[ HH:MM[:SS]]"; other texts by their own text). Any other
// kind: by text. Cells and tags are left as they were.
void SortTable(Table& table, int16_t column, int32_t kind, bool ascending);

// Maps "0".."9" to "9".."0" and "-" to a blank; other characters stay.
std::string InvertDigits(std::string_view text);

// Whether a cell holds a number: blanks, a sign, digits with an optional
// "." and fraction, an optional exponent, blanks.
bool IsNumberText(std::string_view text);

}  // namespace tonkari
