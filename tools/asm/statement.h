// One line of player source, split into its label, directive and operands.
#pragma once

#include <cstdint>
#include <optional>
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

// What is wrong with a line, in two wordings: `text` may quote the source
// text it is about; `plain` never does, for lines of included files, whose
// contents are not shown.
struct Fault {
  std::string text;
  std::string plain;
};

// A fault that quotes no source text.
inline Fault PlainFault(std::string message) { return {message, message}; }
// "MESSAGE 'SUBJECT'", and MESSAGE alone as the plain wording.
inline Fault FaultAbout(std::string message, std::string_view subject) {
  return {message + " '" + std::string(subject) + "'", message};
}

// Parses one source line (no line end). Returns nothing on success,
// otherwise what is wrong with the line.
std::optional<Fault> ParseStatement(std::string_view line, Statement& out);

}  // namespace tasm
