/*
 * Turns a revision keyword into a version text and sets it between tool and suite names, above the
 * build line, with blank lines around.
 */
#include "tivar/banner.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace tivar {

std::string RevisionVersion(std::string_view keyword) {
  constexpr std::size_t kPrefixSize = 11;  // "$Revision: "
  long major = 0;
  long minor = 0;
  // A keyword of 11 characters or fewer, such as "$Revision$", gives "v0.00".
  if (keyword.size() > kPrefixSize) {
    const std::string rest(keyword.substr(kPrefixSize));
    major = std::strtol(rest.c_str(), nullptr, 10);
    const std::size_t dot = rest.find('.');
    if (dot != std::string::npos) {
      // Stops at the first non-digit: "$Revision: 1.5 $" gives major 1 and minor 5, padded below
      // to "v1.05".
      for (std::size_t i = dot + 1; i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])); ++i) {
        minor = minor * 10 + (rest[i] - '0');
      }
    }
  }
  char text[48];
  std::snprintf(text, sizeof text, "v%ld.%02ld", major, minor);
  return text;
}

std::string Banner(std::string_view tool, std::string_view revision_keyword,
                   std::string_view suite, std::string_view build_line) {
  std::string banner = "\n";
  banner.append(tool).append(" ").append(RevisionVersion(revision_keyword));
  banner.append(" - ").append(suite).append("\n");
  banner.append(build_line).append("\n\n");
  return banner;
}

}  // namespace tivar
