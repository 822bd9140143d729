#include "diagnostic.h"

#include <algorithm>
#include <cctype>

namespace midinote {

namespace {

std::string WithoutDigits(const std::string& text) {
  std::string pattern;
  std::copy_if(text.begin(), text.end(), std::back_inserter(pattern),
               [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
  return pattern;
}

// 15999990 as "15,999,990".
std::string GroupedDigits(std::size_t number) {
  std::string digits = std::to_string(number);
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

void Warnings::Add(Diagnostic warning) {
  std::string pattern = WithoutDigits(warning.what);
  auto kind = std::find_if(kinds_.begin(), kinds_.end(),
                           [&pattern](const Kind& known) { return known.pattern == pattern; });
  if (kind == kinds_.end()) kind = kinds_.insert(kinds_.end(), Kind{std::move(pattern)});
  if (++kind->count > kShownPerKind) return;
  kind->last_kept = kept_.size();
  kept_.push_back(std::move(warning));
}

std::vector<std::string> Warnings::Lines() const {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    lines.push_back(kept_[i].Message());
    for (const Kind& kind : kinds_) {
      if (kind.last_kept == i && kind.count > kShownPerKind) {
        lines.push_back("\u2026 and " + GroupedDigits(kind.count - kShownPerKind) + " more like this");
      }
    }
  }
  return lines;
}

}  // namespace midinote
