// The Average frequency mode: one emission replaces the sounding notes by
// the table note just above the average of their frequencies.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tonkari {

// What the emission needs of a sounding note's row.
struct SoundingNote {
  std::string_view action;  // e.g. "_cd"
  double octave;            // the row's octave, before the shift
};

class AverageFrequency {
 public:
  // `addOctaves` is the "Add octaves:" value.
  explicit AverageFrequency(double addOctaves);

  // Table position (1 to 120) of the note to emit for the sounding notes
  // (at least one), or nothing when a note lies outside the table (octave
  // above 9, negative octave, "_b" of octave 9, ...): the walk must then stop.
  std::optional<int> emit(const std::vector<SoundingNote>& notes);

 private:
  std::vector<int> hertz_;  // the frequency table, entry 0 first
  double addOctaves_;
  // Kept from note to note and from one emission to the next, as a note
  // token whose letter is unknown keeps the previous semitone.
  int semitone_ = 0;
};

}  // namespace tonkari
