// Program arguments and file names as UTF-8 text on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tonkari {

// The program's arguments, the program itself first (an empty text when the
// system names none), in UTF-8. Windows passes main only the ANSI code page's
// spelling, so there they come from the UTF-16 command line; elsewhere they
// are argv as it is.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The path that UTF-8 `text` names. On Windows, std::filesystem::path reads a
// std::string byte by byte rather than as UTF-8; path::string() does give
// UTF-8 back there, so messages may use it.
std::filesystem::path Utf8Path(std::string_view text);

#ifdef _WIN32
// UTF-8 to UTF-16 and back for the Win32 calls; a byte that is no part of a
// UTF-8 sequence becomes U+FFFD.
std::wstring Utf16(std::string_view text);
std::string Utf8(std::wstring_view text);

// The command line that CreateProcessW takes for `program` with `args`, quoted
// so that CommandLineToArgvW (and the C runtime) give back exactly `args`.
std::wstring CommandLine(const std::filesystem::path& program, const std::vector<std::string>& args);
#endif

}  // namespace tonkari
