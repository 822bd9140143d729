/*
 * Splits a source line by moving a position along it. ParseStatement takes the label and the
 * directive, then hands the rest to ParseOperands, which cuts it into pieces for ParseOperand to
 * classify. The first fault ends the parse and is passed straight up, when the Statement may
 * already be partly filled. Symbols stay names here; nothing looks up their values.
 */
#include "statement.h"

#include <cctype>

namespace tasm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The dot counts as a letter, so "dc.b" reads as one identifier. The cast matters because isalpha
// is undefined for negative char values.
bool IsIdentStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

bool IsIdentChar(char c) {
  return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads an identifier at pos; returns it and moves pos past it.
std::string_view ReadIdent(std::string_view line, std::size_t& pos) {
  std::size_t start = pos;
  if (pos < line.size() && IsIdentStart(line[pos])) {
    while (pos < line.size() && IsIdentChar(line[pos])) ++pos;
  }
  return line.substr(start, pos - start);
}

void SkipBlanks(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
}

// Decimal, or hexadecimal after "$", with an optional sign.
std::optional<Fault> ParseNumber(std::string_view text, std::int64_t& value) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (!digits.empty() && digits.front() == '$') {
    base = 16;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return FaultAbout("bad number", text);
  std::int64_t result = 0;
  for (char c : digits) {
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
                    ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                    : -1;
    if (digit < 0) return FaultAbout("bad number", text);
    result = result * base + digit;
    // Tested after every digit, so `result` stays far below the 64-bit limit however long the text
    // is. The sign comes later, which makes the range -4294967295 to 4294967295; "-$10" gives -16.
    if (result > 0xFFFFFFFFLL) return FaultAbout("number too large", text);
  }
  value = negative ? -result : result;
  return std::nullopt;
}

// The first character decides the kind: a quote, an identifier start, or otherwise a number. A
// string has no escapes and ends at the next quote of its own sort, so the other sort may stand
// inside it.
std::optional<Fault> ParseOperand(std::string_view text, Operand& out) {
  text = Trim(text);
  if (text.empty()) return PlainFault("missing value");
  char first = text.front();
  if (first == '"' || first == '\'') {
    std::size_t close = text.find(first, 1);
    if (close == std::string_view::npos) return PlainFault("unterminated string");
    if (close != text.size() - 1) return PlainFault("unexpected text after string");
    out.kind = Operand::Kind::String;
    out.text = std::string(text.substr(1, close - 1));
    return std::nullopt;
  }
  if (IsIdentStart(first)) {
    std::size_t pos = 0;
    std::string_view name = ReadIdent(text, pos);
    if (pos != text.size()) return FaultAbout("bad value", text);
    out.kind = Operand::Kind::Symbol;
    out.text = std::string(name);
    return std::nullopt;
  }
  out.kind = Operand::Kind::Number;
  return ParseNumber(text, out.number);
}

// Splits the operand field at commas outside quotes, up to a comment.
std::optional<Fault> ParseOperands(std::string_view field, std::vector<Operand>& out) {
  std::size_t start = 0;
  char quote = 0;
  // Runs one step past the field, with `c` as 0, so that the last operand is closed like those
  // before a comma. The field `1,"a;b" ; x` gives 1 and the string a;b. A trailing comma leaves an
  // empty piece, which ParseOperand reports as a missing value.
  for (std::size_t i = 0; i <= field.size(); ++i) {
    char c = i < field.size() ? field[i] : 0;
    if (quote) {
      if (c == quote) quote = 0;
      // A quote still open at the end falls through, so that ParseOperand sees the piece and
      // reports the unterminated string.
      if (c != 0) continue;
    } else if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c == ',' || c == ';' || i == field.size()) {
      Operand operand;
      if (std::optional<Fault> fault = ParseOperand(field.substr(start, i - start), operand)) return fault;
      out.push_back(std::move(operand));
      if (c != ',') break;
      start = i + 1;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Fault> ParseStatement(std::string_view line, Statement& out) {
  out = Statement{};
  std::size_t pos = 0;
  SkipBlanks(line, pos);
  if (pos == line.size() || line[pos] == ';') return std::nullopt;

  std::string_view word = ReadIdent(line, pos);
  if (word.empty()) return PlainFault("bad line");
  if (pos < line.size() && line[pos] == ':') {
    out.label = std::string(word);
    ++pos;
    SkipBlanks(line, pos);
    if (pos == line.size() || line[pos] == ';') return std::nullopt;
    word = ReadIdent(line, pos);
    if (word.empty()) return PlainFault("bad line");
  } else {
    // "NAME equ VALUE" defines NAME without a colon.
    std::size_t after = pos;
    SkipBlanks(line, after);
    std::string_view next = ReadIdent(line, after);
    // Looks ahead with its own position, so a line such as "dc.b 1" carries on unmoved from its
    // first word. For "_c4 equ 49" the label becomes "_c4", the directive "equ" and the operand
    // 49.
    if (Lower(next) == "equ" && after > pos && (after == line.size() || IsBlank(line[after]))) {
      out.label = std::string(word);
      word = next;
      pos = after;
    }
  }
  out.directive = Lower(word);
  // A directive must be set off from its operands by a blank; only a comment may touch it.
  if (pos < line.size() && !IsBlank(line[pos]) && line[pos] != ';') return PlainFault("bad line");
  SkipBlanks(line, pos);
  if (pos == line.size() || line[pos] == ';') return std::nullopt;
  return ParseOperands(line.substr(pos), out.operands);
}

}  // namespace tasm
