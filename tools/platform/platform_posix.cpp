/*
 * Paths here are the bytes they were given, so most functions pass their arguments straight to the
 * C library.
 */
#include <cstdio>

#include "platform/files.h"
#include "platform/text.h"

namespace tonkari {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  // With argc 0, one empty text still keeps args[0] readable.
  if (args.empty()) args.emplace_back();
  return args;
}

std::filesystem::path Utf8Path(std::string_view text) { return std::string(text); }

std::filesystem::path SystemPath(const std::filesystem::path& path) { return path; }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

int Seek(std::FILE* file, std::int64_t offset, int origin) { return ::fseeko(file, offset, origin); }

std::int64_t Tell(std::FILE* file) { return ::ftello(file); }

void UseBinaryStandardStreams() {}

std::filesystem::path ProgramFile() {
  std::error_code error;
  // With `error` passed, a failed read gives an empty path instead of throwing.
  return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace tonkari
