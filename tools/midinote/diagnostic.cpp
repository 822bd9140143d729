/*
 * Words the problems found in a MIDI file and sums up repeated ones. Warnings::Add looks up its
 * kind through KindNamed, and Lines later joins the kept messages with the counts.
 */
#include "diagnostic.h"

#include <algorithm>

namespace midinote {

namespace {

// 15999990 as "15,999,990".
std::string GroupedDigits(std::size_t number) {
  std::string digits = std::to_string(number);
  // Goes from right to left, so a comma never shifts a place still to come: 1234567 becomes
  // 1234,567 and then 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

std::string Diagnostic::Message() const {
  std::string place;
  if (!chunk.empty()) place += chunk + " chunk, ";
  if (track > 0) place += "track " + std::to_string(track) + ", ";
  place += "byte offset " + std::to_string(offset);
  return what + " (" + place + ")";
}

// The reference holds only until the next call, since adding a kind may move the others.
Warnings::Kind& Warnings::KindNamed(std::string_view name) {
  if (last_kind_ < kinds_.size() && kinds_[last_kind_].name == name) return kinds_[last_kind_];
  auto kind = std::find_if(kinds_.begin(), kinds_.end(), [name](const Kind& known) { return known.name == name; });
  if (kind == kinds_.end()) kind = kinds_.insert(kinds_.end(), Kind{std::string(name)});
  last_kind_ = static_cast<std::size_t>(kind - kinds_.begin());
  return *kind;
}

std::vector<std::string> Warnings::Lines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    lines.push_back(kept_[i].Message());
    for (const Kind& kind : kinds_) {
      // A kind with 12 warnings shows ten and then "2 more"; one with exactly ten gets no such
      // line.
      if (kind.last_kept == i && kind.count > kShownPerKind) {
        lines.push_back("\u2026 and " + GroupedDigits(kind.count - kShownPerKind) + " more like this");
      }
    }
  }
  return lines;
}

}  // namespace midinote
