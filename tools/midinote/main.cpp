// midinote IN.mid OUT.txt: writes the event listing of a Standard MIDI File.
// The listing goes to a temporary file beside OUT that is renamed on success,
// so a failure never leaves a partial listing.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "listing_writer.h"
#include "song.h"

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // far above any real song

int Fail(const std::string& message) {
  std::cerr << "ERROR: " << message << "\n";
  return 1;
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>* bytes,
              std::string* error) {
  std::error_code code;
  std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    *error = "cannot read " + path.string() + ": " + code.message();
    return false;
  }
  if (size > kMaxFileBytes) {
    *error = path.string() + " is too large for a MIDI file (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes->resize(size);
  if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) {
    *error = "cannot read " + path.string();
    return false;
  }
  return true;
}

bool WriteListingFile(const midinote::Song& song, const std::filesystem::path& source,
                      const std::filesystem::path& target, midinote::ListingStats* stats,
                      std::string* error) {
  std::filesystem::path temporary = target;
  temporary += ".part";
  {
    std::ofstream out;
    std::vector<char> buffer(1 << 20);
    out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.open(temporary, std::ios::binary | std::ios::trunc);
    if (out) *stats = midinote::WriteListing(song, source.filename().string(), out);
    out.close();
    if (!out) {
      *error = "cannot write " + temporary.string();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code code;
  std::filesystem::rename(temporary, target, code);
  if (code) {
    *error = "cannot write " + target.string() + ": " + code.message();
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: midinote IN.mid OUT.txt\n";
    return 1;
  }
  std::filesystem::path source = argv[1];
  std::filesystem::path target = argv[2];
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadFile(source, &bytes, &error)) return Fail(error);

  midinote::ReadResult result = midinote::ReadMidi(bytes);
  for (const midinote::Diagnostic& warning : result.warnings) {
    std::cerr << "WARNING: " << warning.Message() << "\n";
  }
  if (!result.ok) return Fail(source.filename().string() + ": " + result.error.Message());

  midinote::ListingStats stats;
  if (!WriteListingFile(result.song, source, target, &stats, &error)) return Fail(error);
  for (const std::string& warning : midinote::StatsWarnings(stats)) {
    std::cerr << "WARNING: " << warning << "\n";
  }
  return 0;
}
