// The start banner shared by the calculator console tools.
#pragma once

#include <string>
#include <string_view>

namespace tivar {

// "vMAJOR.MM" from a revision keyword such as "$Revision: 1.5 $" (gives v1.05):
// the whole number after the keyword's first 11 characters, then the digits
// after the first "." in that text (0 when none). A keyword of 11 characters
// or fewer gives v0.00.
std::string RevisionVersion(std::string_view keyword);

// An empty line, "<tool> <version> - <suite>", the build line, an empty line.
std::string Banner(std::string_view tool, std::string_view revision_keyword,
                   std::string_view suite, std::string_view build_line);

}  // namespace tivar
