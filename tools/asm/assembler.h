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

// Largest file that an include reads.
inline constexpr std::uintmax_t kMaxIncludeBytes = 4u << 20;
// Faults reported before the assembly stops.
inline constexpr std::size_t kMaxErrors = 100;

// Assembles the file at source. An include names a regular file of
// `include_folder` (a bare name: no folder part, no symbolic link) of at most
// kMaxIncludeBytes, not the source nor an include still being read, and all
// includes together hold at most four times that. Faults on lines of
// included files never quote their text; after kMaxErrors faults a last
// line says the assembly stopped there.
AssemblyResult AssembleFile(const std::filesystem::path& source,
                            const std::filesystem::path& include_folder);

}  // namespace tasm
