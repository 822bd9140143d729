/*
 * Answers lookups in kPolyModes, by mode or by word, so that a mode added to that table needs no
 * change here.
 */
#include "engine/poly_modes.h"

#include "core/word_table.h"

namespace tonkari {

const PolyModeInfo& InfoOf(PolyMode mode) { return EntryWith(kPolyModes, &PolyModeInfo::mode, mode); }

std::optional<PolyMode> PolyModeNamed(std::string_view word) {
  const PolyModeInfo* info = EntryNamed(kPolyModes, word);
  return info ? std::optional<PolyMode>(info->mode) : std::nullopt;
}

std::string PolyModeWords() { return WordsOf(kPolyModes); }

}  // namespace tonkari
