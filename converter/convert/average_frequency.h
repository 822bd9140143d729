// The Average frequency mode: one emission replaces the sounding notes by
// the table note just above the average of their frequencies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_list.h"

namespace tonkari {

// What the emission needs of a sounding note's note table row.
struct SoundingNote {
  std::string_view action;  // "Action" cell, e.g. "_cd"
  double octave;              // leading number of the "Octave" cell
};

class AverageFrequency {
 public:
  // `table` is TblFreq (120 decimal texts); `addOctaves` the "Add octaves:" value.
  AverageFrequency(const TextList& table, double addOctaves);

  // Name of the note to emit for the sounding notes (at least one), or
  // nothing when a note lies outside the table (octave above 9, negative
  // octave, "_b" of octave 9, ...): the run must then stop. The name lives
  // as long as this object.
  std::optional<std::string_view> emit(const std::vector<SoundingNote>& notes);

 private:
  std::vector<int> hertz_;
  std::vector<std::string> names_;  // of every position from 1, made once
  double addOctaves_;
  // Kept from note to note and from one emission to the next, as a note
  // token whose letter is unknown keeps the previous semitone.
  int semitone_ = 0;
};

}  // namespace tonkari
