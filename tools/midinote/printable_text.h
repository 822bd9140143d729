#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace midinote {

constexpr std::size_t kMaxPrintableText = 200;  // keeps listing lines short

// A text from outside made safe for one listing line: bytes outside printable
// ASCII (TAB, CR and LF among them) become "?", and the length is capped.
std::string PrintableText(std::string_view text);

}  // namespace midinote
