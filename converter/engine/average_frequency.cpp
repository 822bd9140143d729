#include "engine/average_frequency.h"

#include <algorithm>
#include <cstdint>

#include "core/numbers.h"
#include "engine/frequency_table.h"

namespace tonkari {

AverageFrequency::AverageFrequency(double addOctaves) : addOctaves_(addOctaves) {
  for (int entry = 0; entry < kFrequencyEntries; ++entry) hertz_.push_back(FrequencyOfEntry(entry));
}

std::optional<int> AverageFrequency::emit(const std::vector<SoundingNote>& notes, std::vector<int>& entries) {
  // 64 bits: tens of thousands of sounding notes would overflow 32.
  int64_t sum = 0;
  entries.clear();
  for (const SoundingNote& note : notes) {
    ApplyNoteToken(note.action, semitone_);
    const std::optional<int> entry = EntryAt(note.octave, semitone_);
    if (!entry) return std::nullopt;
    entries.push_back(*entry);
    sum += hertz_[static_cast<size_t>(*entry)];
  }
  return PositionAbove(sum / static_cast<int64_t>(notes.size()));
}

std::optional<AverageFrequency::FixedNote> AverageFrequency::fixedNote(const SoundingNote& note) const {
  // Any semitone before it gives the same one after a known letter; none
  // does otherwise.
  int first = 0, second = 100;
  ApplyNoteToken(note.action, first);
  ApplyNoteToken(note.action, second);
  if (first != second) return std::nullopt;
  const std::optional<int> entry = EntryAt(note.octave, first);
  return FixedNote{first, entry, entry ? hertz_[static_cast<size_t>(*entry)] : 0};
}

int AverageFrequency::emitFixed(int64_t hertzSum, int64_t count, int lastSemitone) {
  semitone_ = lastSemitone;
  return PositionAbove(hertzSum / count);
}

std::optional<int> AverageFrequency::EntryAt(double rowOctave, int semitone) const {
  // The octave sum goes through its 15-digit decimal text before rounding.
  const double octave = RoundHalfEven(RoundTo15Digits(rowOctave + addOctaves_));
  if (octave > 9 || octave < 0) return std::nullopt;
  const int position = 12 * static_cast<int>(octave) + semitone;
  if (position < 0 || position >= static_cast<int>(hertz_.size())) return std::nullopt;
  return position;
}

int AverageFrequency::PositionAbove(int64_t average) const {
  // First position from 1 whose value exceeds the average; the table rises,
  // so a binary search finds it. None exceeds: the top position 120 ("_b9").
  const auto first = hertz_.begin() + 1;
  const auto found =
      std::upper_bound(first, hertz_.end(), average, [](int64_t value, int entry) { return value < entry; });
  return static_cast<int>(found - hertz_.begin());
}

}  // namespace tonkari
