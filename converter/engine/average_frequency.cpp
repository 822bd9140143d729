#include "engine/average_frequency.h"

#include <algorithm>
#include <cstdint>

#include "core/numbers.h"
#include "engine/frequency_table.h"

namespace tonkari {

AverageFrequency::AverageFrequency(double addOctaves) : addOctaves_(addOctaves) {
  for (int entry = 0; entry < kFrequencyEntries; ++entry) hertz_.push_back(FrequencyOfEntry(entry));
}

std::optional<int> AverageFrequency::emit(const std::vector<SoundingNote>& notes) {
  // 64 bits: tens of thousands of sounding notes would overflow 32.
  int64_t sum = 0;
  for (const SoundingNote& note : notes) {
    ApplyNoteToken(note.action, semitone_);
    // The octave sum goes through its 15-digit decimal text before rounding.
    const double octave = RoundHalfEven(RoundTo15Digits(note.octave + addOctaves_));
    if (octave > 9 || octave < 0) return std::nullopt;
    const int position = 12 * static_cast<int>(octave) + semitone_;
    if (position < 0 || position >= static_cast<int>(hertz_.size())) return std::nullopt;
    sum += hertz_[static_cast<size_t>(position)];
  }
  const int64_t average = sum / static_cast<int64_t>(notes.size());
  // First position from 1 whose value exceeds the average; the table rises,
  // so a binary search finds it. None exceeds: the top position 120 ("_b9").
  const auto first = hertz_.begin() + 1;
  const auto found =
      std::upper_bound(first, hertz_.end(), average, [](int64_t value, int entry) { return value < entry; });
  return static_cast<int>(found - hertz_.begin());
}

}  // namespace tonkari
