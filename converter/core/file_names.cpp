/*
 * Cuts a file name at its last dot, unless that dot comes first, as in ".hidden".
 */
#include "core/file_names.h"

namespace tonkari {

std::optional<std::string> MidiBaseName(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  const std::string_view base = dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
  if (base.empty()) return std::nullopt;
  return std::string(base);
}

}  // namespace tonkari
