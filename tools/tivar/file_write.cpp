#include "tivar/file_write.h"

#include <cstdio>
#include <random>
#include <string>

#include "platform/files.h"
#include "tivar/file_write_native.h"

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

// Creates a new file with a unique hidden name beside `target`, with the
// usual mode (0666 less the umask on POSIX); the open file, or kNoFile.
native::FileHandle CreateUnique(const fs::path& target, fs::path& side) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937_64 random(seed());
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // Short enough that the side name stays within the file system's name limit.
  using Name = fs::path::string_type;  // the system's own spelling: bytes, or UTF-16 on Windows
  const Name dot(1, '.');
  const Name stem = dot + target.filename().native().substr(0, 200) + dot;
  for (int attempt = 0; attempt < 100; ++attempt) {
    Name name = stem;
    for (int i = 0; i < 8; ++i) name += static_cast<fs::path::value_type>(kLetters[random() % kLetters.size()]);
    side = folder / name;
    bool taken = false;
    const native::FileHandle file = native::CreateNew(side, taken);
    if (file != native::kNoFile || !taken) return file;
  }
  return native::kNoFile;
}

}  // namespace

ReplacingFile::ReplacingFile(const fs::path& path, Links links) {
  Open(path, links);
  if (file_ == native::kNoFile && state_ == WriteResult::kOk) Failed(WriteResult::kCannotCreate);
}

void ReplacingFile::Open(const fs::path& path, Links links) {
  // A name that is only ever replaced is not looked at: its side file is new.
  const std::optional<native::Destination> destination =
      links == Links::kReplace ? native::Destination{path, native::DestinationKind::kNew} : native::Inspect(path);
  if (!destination) return;
  target_ = destination->path;
  if (destination->kind == native::DestinationKind::kSpecial) {
    file_ = native::OpenInPlace(target_);
    return;
  }
  const tonkari::InterruptsHeld held;  // the side file is never there unregistered
  file_ = CreateUnique(target_, side_);
  if (file_ == native::kNoFile) {
    side_.clear();
    return;
  }
  sideCleanup_ = tonkari::InterruptCleanup(side_, tonkari::InterruptCleanup::Kind::kFile);
  if (!native::KeepPermissions(file_, *destination)) Failed(WriteResult::kCannotCreate);
}

ReplacingFile::~ReplacingFile() {
  if (file_ != native::kNoFile) native::Close(file_);
  if (!committed_ && !side_.empty()) native::Remove(side_);
}

WriteResult ReplacingFile::Failed(WriteResult result) {
  error_ = native::LastError();
  return state_ = result;
}

bool ReplacingFile::Write(std::string_view bytes) {
  if (state_ == WriteResult::kOk && !native::WriteAll(file_, bytes)) Failed(WriteResult::kCannotWrite);
  return state_ == WriteResult::kOk;
}

WriteResult ReplacingFile::Commit() {
  if (state_ != WriteResult::kOk) return state_;
  const native::FileHandle file = file_;
  file_ = native::kNoFile;
  if (!native::Close(file)) return Failed(WriteResult::kCannotWrite);
  if (!side_.empty() && !native::MoveOver(side_, target_)) return Failed(WriteResult::kCannotCreate);
  sideCleanup_.release();
  committed_ = true;
  return WriteResult::kOk;
}

WriteResult WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes, Links links) {
  ReplacingFile file(path, links);
  file.Write(bytes);
  return file.Commit();
}

fs::path CreateSideFile(const fs::path& beside) {
  fs::path side;
  const native::FileHandle file = CreateUnique(beside, side);
  if (file == native::kNoFile) return {};
  native::Close(file);
  return side;
}

WriteResult WriteFileInPlace(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::FILE* file = tonkari::OpenFile(path, "wb");
  if (!file) return WriteResult::kCannotCreate;
  if (WriteAndClose(file, bytes)) return WriteResult::kOk;
  std::error_code error;
  if (fs::is_regular_file(path, error)) fs::remove(path, error);
  return WriteResult::kCannotWrite;
}

}  // namespace tivar
