#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <climits>
#include <memory>
#include <stdexcept>

#include "platform/files.h"
#include "platform/text.h"

namespace tonkari {

std::wstring Utf16(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > INT_MAX) throw std::length_error("text too long for UTF-16 conversion");
  const int size = static_cast<int>(text.size());
  std::wstring wide(::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  if (text.size() > INT_MAX) throw std::length_error("text too long for UTF-8 conversion");
  const int size = static_cast<int>(text.size());
  std::string narrow(::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), static_cast<int>(narrow.size()), nullptr,
                        nullptr);
  return narrow;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&::LocalFree)> wide(::CommandLineToArgvW(::GetCommandLineW(), &count),
                                                                &::LocalFree);
  std::vector<std::string> args;
  if (wide) {
    for (int i = 0; i < count; ++i) args.push_back(Utf8(wide.get()[i]));
  } else {
    args.assign(argv, argv + argc);
  }
  if (args.empty()) args.emplace_back();
  return args;
}

std::filesystem::path Utf8Path(std::string_view text) { return Utf16(text); }

namespace {

// One argument as the command line parser reads it back: quoted when it is
// empty or holds white space or a quote; backslashes are doubled only where
// a quote follows them.
void AppendQuoted(std::wstring& line, std::wstring_view arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    line += c;
    backslashes = 0;
  }
  line.append(2 * backslashes, L'\\');
  line += L'"';
}

}  // namespace

std::wstring CommandLine(const std::filesystem::path& program, const std::vector<std::string>& args) {
  // The program name is read up to the closing quote, without escapes; a
  // Windows file name holds no quote.
  std::wstring line = L"\"" + program.wstring() + L"\"";
  for (const std::string& arg : args) {
    line += L' ';
    AppendQuoted(line, Utf16(arg));
  }
  return line;
}

std::filesystem::path SystemPath(const std::filesystem::path& path) {
  // CreateDirectoryW takes at most MAX_PATH less 12 characters (an 8.3 name).
  constexpr std::size_t kClassicLimit = MAX_PATH - 12;
  const std::wstring& text = path.native();
  const bool share = text.starts_with(L"\\\\");  // \\server\share\..., which this library calls relative
  if (text.size() < kClassicLimit || !(path.is_absolute() || share) || text.starts_with(L"\\\\?\\") ||
      text.starts_with(L"\\\\.\\")) {
    return path;
  }
  // Normalising would take the share's leading separators for one.
  if (share) return L"\\\\?\\UNC\\" + std::filesystem::path(text.substr(2)).lexically_normal().make_preferred().native();
  return L"\\\\?\\" + path.lexically_normal().make_preferred().native();
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return ::_wfopen(SystemPath(path).c_str(), Utf16(mode).c_str());
}

int Seek(std::FILE* file, std::int64_t offset, int origin) { return ::_fseeki64(file, offset, origin); }

std::int64_t Tell(std::FILE* file) { return ::_ftelli64(file); }

void UseBinaryStandardStreams() {
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

std::filesystem::path ProgramFile() {
  std::wstring name(MAX_PATH, L'\0');
  while (true) {
    const DWORD size = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (size == 0) return {};
    if (size < name.size()) return name.substr(0, size);
    name.resize(name.size() * 2);  // cut short: try a larger buffer
  }
}

}  // namespace tonkari
