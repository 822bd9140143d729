#pragma once
// Small text helpers of the intake.

#include <istream>
#include <optional>
#include <string>

namespace tonkari {

// Reads one line ended by CR LF (or LF alone) without its line end; false at
// the end of the file.
bool ReadListingLine(std::istream& in, std::string& line);

// The text without its last `n` characters (UTF-8 sequences count as one);
// nothing when it has fewer than `n`.
std::optional<std::string> DropLastCharacters(const std::string& text, int n);

}  // namespace tonkari
