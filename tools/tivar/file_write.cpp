#include "tivar/file_write.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace tivar {
namespace fs = std::filesystem;
namespace {

// Writes all bytes and closes the stream; false when any step failed.
bool WriteAndClose(std::FILE* file, std::span<const std::uint8_t> bytes) {
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  return written && flushed && closed;
}

// Opening for appending tests write permission without touching the contents.
bool IsWritable(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// Creates a new, uniquely named file beside `target`; null when that fails.
std::FILE* CreateTempBeside(const fs::path& target, fs::path& temp_path) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = folder / ("." + target.filename().string() + ".tmp" + std::to_string(random() % 1000000000));
    // "x": fails instead of reusing a file that already exists.
    std::FILE* file = std::fopen(temp_path.c_str(), "wbx");
    if (file || errno != EEXIST) return file;
  }
  return nullptr;
}

fs::path ResolveLink(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
  const fs::path resolved = fs::weakly_canonical(path, error);
  return error ? path : resolved;
}

}  // namespace

WriteResult WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  const fs::path target = ResolveLink(path);
  const fs::file_status status = fs::status(target, error);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) return WriteFileInPlace(target, bytes);
  if (exists && !IsWritable(target)) return WriteResult::kCannotCreate;

  fs::path temp_path;
  std::FILE* temp = CreateTempBeside(target, temp_path);
  if (!temp) return WriteResult::kCannotCreate;
  if (!WriteAndClose(temp, bytes)) {
    fs::remove(temp_path, error);
    return WriteResult::kCannotWrite;
  }
  if (exists) fs::permissions(temp_path, status.permissions(), error);
  fs::rename(temp_path, target, error);
  if (error) {
    fs::remove(temp_path, error);
    return WriteResult::kCannotCreate;
  }
  return WriteResult::kOk;
}

WriteResult WriteFileInPlace(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return WriteResult::kCannotCreate;
  if (WriteAndClose(file, bytes)) return WriteResult::kOk;
  std::error_code error;
  if (fs::is_regular_file(path, error)) fs::remove(path, error);
  return WriteResult::kCannotWrite;
}

}  // namespace tivar
