// One line of player source, split into its label, directive and operands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tasm {

// A value written after a directive.
struct Operand {
  enum class Kind { Number, Symbol, String };
  Kind kind = Kind::Number;
  std::int64_t number = 0;  // Kind::Number
  std::string text;         // symbol name or string contents
};

// A parsed line: any of the three parts may be empty ("label only",
// "comment only" and blank lines are all valid).
struct Statement {
  std::string label;      // without its colon; for "NAME equ V" the NAME
  std::string directive;  // lower-cased, e.g. "dc.b"
  std::vector<Operand> operands;
};

// Parses one source line (no line end). Returns an empty text on success,
// otherwise what is wrong with the line.
std::string ParseStatement(std::string_view line, Statement& out);

}  // namespace tasm
