#include "printable_text.h"

#include <algorithm>

#include "platform/utf8.h"

namespace midinote {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Without the NULs and blanks at its end and the blanks at its start.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.back() == '\0' || IsBlank(text.back()))) text.remove_suffix(1);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// C0 controls and DEL are single bytes; the C1 controls U+0080 to U+009F
// are the two-byte sequences C2 80 to C2 9F.
bool IsControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  text = Trimmed(text);
  std::string printable;
  printable.reserve(std::min(text.size(), kMaxPrintableText));
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size() && characters < kMaxPrintableText; ++characters) {
    const std::size_t length = tonkari::Utf8SequenceAt(text, at);
    const std::string_view character = text.substr(at, length == 0 ? 1 : length);
    if (length == 0 || IsControl(character)) {
      printable += '?';
    } else {
      printable += character;
    }
    at += character.size();
  }
  return printable;
}

}  // namespace midinote
