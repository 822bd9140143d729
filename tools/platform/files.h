// C streams and the running program, the same on every system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace tonkari {

// The spelling of `path` to hand to the system's file functions. On Windows
// an absolute path too long for the classic limit (MAX_PATH, less room for
// a file name in a folder) becomes an extended-length path ("\\?\C:\...",
// "\\?\UNC\server\share\..."), normalised first since the system then
// takes it literally: it works whether or not long paths are enabled on the
// machine. Any other path, and every path elsewhere, stays as it is.
std::filesystem::path SystemPath(const std::filesystem::path& path);

// std::fopen for any file name, also one outside the ANSI code page on Windows.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// std::fseek / std::ftell with 64-bit offsets (a long has 32 bits on Windows).
int Seek(std::FILE* file, std::int64_t offset, int origin);
std::int64_t Tell(std::FILE* file);

// Makes standard output and error pass bytes as they are: on Windows, text
// mode would turn each "\n" into "\r\n". Call before writing anything.
void UseBinaryStandardStreams();

// The running program's own file, or an empty path when the system does not say.
std::filesystem::path ProgramFile();

}  // namespace tonkari
