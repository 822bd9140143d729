// The fixed frequency table of the Average frequency mode and the mapping
// between note names and table positions.
#pragma once

#include <string>
#include <string_view>

namespace tonkari {

// Number of entries of the frequency table (positions 0 to 119).
inline constexpr int kFrequencyEntries = 120;

// Whole hertz of entry e: 440 * 2^((e - 45) / 12), rounded down.
int FrequencyOfEntry(int entry);

// Updates semitone from a note token such as "_c", "_cd" or "_eb": its
// second character sets the semitone (c 1, d 3, e 5, f 6, g 8, a 10, b 12;
// any other character keeps the old value), a third "d" adds 1, "b" takes 1.
void ApplyNoteToken(std::string_view action, int& semitone);

// Name of table position 1 to 120: base name of the semitone and the
// octave as one digit (61 gives "_c5", 62 "_cd5", 120 "_b9").
std::string PositionName(int position);

}  // namespace tonkari
