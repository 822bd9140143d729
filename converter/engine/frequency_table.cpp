/*
 * Computes table frequencies by formula and maps between note tokens and table positions, a
 * position being twelve times the octave plus a semitone from 1 to 12.
 */
#include "engine/frequency_table.h"

#include <array>
#include <cmath>

namespace tonkari {

int FrequencyOfEntry(int entry) {
  return static_cast<int>(std::floor(440.0 * std::pow(2.0, (entry - 45) / 12.0)));
}

void ApplyNoteToken(std::string_view action, int& semitone) {
  if (action.size() >= 2) {
    switch (action[1]) {
      case 'c': semitone = 1; break;
      case 'd': semitone = 3; break;
      case 'e': semitone = 5; break;
      case 'f': semitone = 6; break;
      case 'g': semitone = 8; break;
      case 'a': semitone = 10; break;
      case 'b': semitone = 12; break;
      default: break;
    }
  }
  if (action.size() >= 3) {
    if (action[2] == 'd') semitone += 1;
    if (action[2] == 'b') semitone -= 1;
  }
}

std::string PositionName(int position) {
  static constexpr std::array<const char*, 12> kBaseNames = {
      "_c", "_cd", "_d", "_dd", "_e", "_f", "_fd", "_g", "_gd", "_a", "_ad", "_b"};
  // Position 108 reaches eight thresholds, so it gives octave 8 and semitone 108 - 96 = 12, "_b8";
  // 109 reaches the ninth and begins octave 9.
  static constexpr std::array<int, 9> kOctaveThresholds = {13, 25, 37, 49, 61, 73, 85, 97, 109};
  int octave = 0;
  for (int threshold : kOctaveThresholds) {
    if (threshold <= position) ++octave;
  }
  const int semitone = position - 12 * octave;
  // Positions 1 to 120 keep this index within 0 to 11.
  return kBaseNames[semitone - 1] + std::to_string(octave);
}

}  // namespace tonkari
