// Assembles the data subset of 68000 source that the player build uses
// into a flat binary: include, xdef, equ, dc.b, dc.w, labels and comments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tasm {

struct AssemblyResult {
  std::vector<std::uint8_t> bytes;
  // "FILE:LINE: message" per fault: faults of single lines in source order,
  // then undefined symbols; empty on success.
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// Assembles the file at source; include names are read relative to the
// folder of the file that includes them.
AssemblyResult AssembleFile(const std::filesystem::path& source);

}  // namespace tasm
