// The PolyNotes modes: how the notes that sound together at a step become
// the one note the channel plays. Each mode is declared once, in kPolyModes,
// with what the window and the command line show of it; the walk holds how
// each mode picks its note.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tonkari {

enum class PolyMode {
  kAlternation,       // they take turns, one step each
  kAverageFrequency,  // the table note just above their average frequency
  kFirstNote,         // the one that started first
  kLastNote,          // the one that started last
  kHighestNote,       // the one of the highest pitch
  kLowestNote,        // the one of the lowest pitch
  kArpeggio,          // they take turns from the highest down, some steps each
};

// How much older a sounding note gets at each step.
enum class Ageing {
  kShared,      // 1 + 1/m with m notes sounding: a lone note sounds half its length
  kOnePerStep,  // 1: every note sounds its whole length
};

struct PolyModeInfo {
  PolyMode mode;
  std::string_view caption;  // the option button's caption
  std::string_view word;     // the command line's --mode value
  std::string_view help;     // the option button's tooltip: what the mode does, in one line
  Ageing ageing;
};

// The modes in the order the window lists them.
inline constexpr std::array<PolyModeInfo, 7> kPolyModes = {{
    {PolyMode::kAlternation, "Alternation", "alternation",
     "The notes that sound together take turns, one step each; they are shortened when several sound together.",
     Ageing::kShared},
    {PolyMode::kAverageFrequency, "Average frequency", "average",
     "One note just above the average frequency of the notes that sound together (octaves 0 to 9); a lone note "
     "sounds one semitone higher.",
     Ageing::kShared},
    {PolyMode::kFirstNote, "first note", "first",
     "Of the notes that sound together, the one that started first; notes are shortened when several sound together.",
     Ageing::kShared},
    {PolyMode::kLastNote, "Last note", "last",
     "Of the notes that sound together, the one that started last; notes are shortened when several sound together.",
     Ageing::kShared},
    {PolyMode::kHighestNote, "Highest note", "highest",
     "Of the notes that sound together, the highest: the melody of most music, each note for its whole length.",
     Ageing::kOnePerStep},
    {PolyMode::kLowestNote, "Lowest note", "lowest",
     "Of the notes that sound together, the lowest: the bass line, each note for its whole length.",
     Ageing::kOnePerStep},
    {PolyMode::kArpeggio, "Arpeggio", "arpeggio",
     "The notes that sound together take turns from the highest down, each for the arpeggio time, for their whole "
     "length.",
     Ageing::kOnePerStep},
}};

// The table entry of a mode.
const PolyModeInfo& InfoOf(PolyMode mode);

// The mode whose command-line word is `word`; nothing for any other text.
std::optional<PolyMode> PolyModeNamed(std::string_view word);

// The command-line words, as a sentence lists them: "alternation, average,
// first or last".
std::string PolyModeWords();

}  // namespace tonkari
