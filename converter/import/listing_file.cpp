#include "import/listing_file.h"

namespace tonkari {

bool ReadListingLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

std::optional<std::string> DropLastCharacters(const std::string& text, int n) {
  size_t end = text.size();
  for (int dropped = 0; dropped < n; ++dropped) {
    if (end == 0) return std::nullopt;
    --end;
    // Step back over UTF-8 continuation bytes to the start of the character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  return text.substr(0, end);
}

}  // namespace tonkari
