/*
 * Turns raw text into the checked values a player build works with. Channel files become lists of
 * lines, whose data bytes can then be counted, while the tempo line is first cut at its colon and
 * then reduced to a whole number. The functions keep no state and report unusable input through
 * nullopt or false, so each caller words its own error.
 */
#include "output/player_input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

#include "core/numbers.h"
#include "platform/text.h"

namespace tonkari {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The cast matters because a plain char can be negative, and the <cctype> functions are undefined
// for negative values other than EOF.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<std::vector<std::string>> ReadChannelFile(const std::string& path) {
  // Binary mode keeps carriage returns in the data on every platform, so the loop below is the one
  // place that drops them.
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // The loop ends at the end of the file and on a read error alike; bad() tells them apart. An
  // empty file gives an empty list, not nullopt.
  if (in.bad()) return std::nullopt;
  return lines;
}

std::size_t ChannelDataBytes(const std::vector<std::string>& lines) {
  constexpr std::string_view kData = "dc.b";
  std::size_t bytes = 0;
  for (const std::string& line : lines) {
    const std::string_view text = TrimBlanks(line);
    if (!text.starts_with(kData)) continue;
    const std::string_view rest = text.substr(kData.size());
    if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t')) continue;  // not "dc.b" itself
    const std::string_view values = TrimBlanks(rest);
    if (values.empty()) continue;
    // Values are counted by their separators: "_c4,20" has one comma and so adds 2.
    bytes += 1 + static_cast<std::size_t>(std::count(values.begin(), values.end(), ','));
  }
  return bytes;
}

std::string TempoText(std::string_view tempo_line) {
  const std::size_t colon = tempo_line.find(':');
  return std::string(colon == std::string_view::npos ? tempo_line : tempo_line.substr(colon + 1));
}

std::optional<std::string> WholeTempo(std::string_view text) {
  text = TrimBlanks(text);
  // std::from_chars takes no leading plus, so one is removed here. "+-1" keeps its plus and is
  // therefore refused.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::general);
  // Three tests are needed: "12a" parses but stops early, and "inf" parses fully but is not
  // finite.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return PlainDecimal(RoundDown(value));
}

bool IsTempoAnswer(std::string_view answer) {
  answer = TrimBlanks(answer);
  if (answer.empty()) return false;
  unsigned value = 0;
  for (char c : answer) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Leaving inside the loop keeps a long digit string from overflowing: value is at most 65535
    // before the next multiplication.
    if (value > 65535) return false;
  }
  return value >= 1 && value <= 65535;
}

bool IsCalculatorName(std::string_view name) {
  if (name.empty() || name.size() > 8 || !IsLetter(name.front())) return false;
  for (char c : name) {
    if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
  }
  return true;
}

bool IsProgramWorkFile(std::string_view name) {
  static constexpr std::string_view kWorkFiles[] = {
      "asm",      "build.sh", "midinote", "mixlist.txt", "notepad",  "notes.h",
      "shown",    "temp.asm", "temp.bin", "temp.mid",    "temp.txt", "vpack",
  };
  for (std::string_view file : kWorkFiles) {
    // Comparing sizes first also keeps std::equal from reading past the end of name.
    if (file.size() == name.size() &&
        std::equal(file.begin(), file.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return true;
    }
  }
  return false;
}

std::string TitleExtension(std::string_view title) {
  // The size test comes first because size() - 3 is unsigned and would wrap for a shorter title.
  return std::string(title.substr(title.size() < 3 ? 0 : title.size() - 3));
}

std::string CalculatorOption(std::string_view title) {
  return TitleExtension(title) == "9xy" ? "92" : "89";
}

}  // namespace tonkari
