// midinote IN.mid OUT.txt: writes the event listing of a Standard MIDI File.
// The listing goes to a temporary file beside OUT that is renamed on success,
// so a failure never leaves a partial listing.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "listing_writer.h"
#include "smf_file.h"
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

// Writes the listing track by track into a temporary file beside `target`,
// then renames it; on failure nothing is left behind.
bool WriteListingFile(midinote::TrackLister& lister, const std::filesystem::path& source,
                      const std::filesystem::path& target, midinote::ListingStats* stats,
                      std::string* error) {
  std::filesystem::path temporary = target;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      midinote::ListingWriter writer(out);
      writer.Header(lister.info(), source.filename().string());
      midinote::ListedTrack track;
      while (lister.Next(&track)) writer.Track(track, lister.texts());
      *stats = writer.stats();
    }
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
  if (argc != 3) return Fail("usage: midinote IN.mid OUT.txt");
  std::filesystem::path source = argv[1];
  std::filesystem::path target = argv[2];
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadFile(source, &bytes, &error)) return Fail(error);

  midinote::SmfFile file;
  std::vector<midinote::Diagnostic> warnings;
  midinote::Diagnostic failure;
  bool readable = midinote::ReadSmf(bytes, &file, &warnings, &failure);
  std::optional<midinote::TrackLister> lister;
  if (readable) lister.emplace(std::move(file), &warnings);
  for (const midinote::Diagnostic& warning : warnings) {
    std::cerr << "WARNING: " << warning.Message() << "\n";
  }
  if (!readable) return Fail(source.filename().string() + ": " + failure.Message());

  midinote::ListingStats stats;
  if (!WriteListingFile(*lister, source, target, &stats, &error)) return Fail(error);
  for (const std::string& warning : midinote::StatsWarnings(stats)) {
    std::cerr << "WARNING: " << warning << "\n";
  }
  return 0;
}
