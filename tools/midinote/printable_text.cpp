#include "printable_text.h"

namespace midinote {

std::string PrintableText(std::string_view text) {
  std::string printable(text.substr(0, kMaxPrintableText));
  for (char& c : printable) {
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return printable;
}

}  // namespace midinote
