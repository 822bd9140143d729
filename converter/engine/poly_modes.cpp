#include "engine/poly_modes.h"

namespace tonkari {

const PolyModeInfo& InfoOf(PolyMode mode) {
  for (const PolyModeInfo& info : kPolyModes) {
    if (info.mode == mode) return info;
  }
  return kPolyModes.front();  // every mode has its entry; the table test holds it
}

std::optional<PolyMode> PolyModeNamed(std::string_view word) {
  for (const PolyModeInfo& info : kPolyModes) {
    if (info.word == word) return info.mode;
  }
  return std::nullopt;
}

std::string PolyModeWords() {
  std::string words;
  for (size_t i = 0; i < kPolyModes.size(); ++i) {
    if (i > 0) words += i + 1 == kPolyModes.size() ? " or " : ", ";
    words += kPolyModes[i].word;
  }
  return words;
}

}  // namespace tonkari
