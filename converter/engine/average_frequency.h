// The Average frequency mode: one emission replaces the sounding notes by
// the table note just above the average of their frequencies.
#pragma once

#include <cstdint>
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
  // `entries` gets each note's own table entry, in order.
  std::optional<int> emit(const std::vector<SoundingNote>& notes, std::vector<int>& entries);

  // A note whose token names its letter stands alone: its semitone and its
  // frequency do not depend on the notes before it, so a caller may keep
  // the sum of such notes' frequencies as notes come and go.
  struct FixedNote {
    int semitone;              // what the note leaves as the semitone carried on
    std::optional<int> entry;  // its table entry; nothing when it lies outside the table
    int hertz = 0;             // the entry's frequency
  };
  // Nothing for a token that keeps (or shifts) the previous semitone.
  std::optional<FixedNote> fixedNote(const SoundingNote& note) const;
  // The emission of sounding notes that all stand alone, from the sum of
  // their frequencies: what emit gives for them, and the semitone it leaves.
  int emitFixed(int64_t hertzSum, int64_t count, int lastSemitone);

 private:
  // The table entry of a row's octave and a semitone; nothing outside the table.
  std::optional<int> EntryAt(double rowOctave, int semitone) const;
  // The position that emit gives for an average frequency.
  int PositionAbove(int64_t average) const;

  std::vector<int> hertz_;  // the frequency table, entry 0 first
  double addOctaves_;
  // Kept from note to note and from one emission to the next, as a note
  // token whose letter is unknown keeps the previous semitone.
  int semitone_ = 0;
};

}  // namespace tonkari
