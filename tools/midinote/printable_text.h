#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace midinote {

constexpr std::size_t kMaxPrintableText = 200;  // characters; keeps listing lines short

// A text from outside made safe for one listing line and readable: the NULs
// that end fixed-size fields and the blanks around it are dropped, UTF-8
// characters are kept as they are, control characters (TAB, CR and LF among
// them) and bytes that are no part of a well-formed UTF-8 character become
// "?", and the length is capped at kMaxPrintableText characters.
std::string PrintableText(std::string_view text);

}  // namespace midinote
