/*
 * Loads a file from disk into memory, parses it with ReadSmf and hands the bytes and the parse
 * result to a TrackLister; a failure at either step leaves the lister empty and sets the error.
 */
#include "song_file.h"

#include <cstdint>
#include <fstream>

#include "smf_file.h"

namespace midinote {

namespace {

bool ReadBytes(const std::filesystem::path& path, std::vector<std::uint8_t>* bytes, std::string* error) {
  std::error_code code;
  std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    *error = "cannot read " + path.string() + ": " + code.message();
    return false;
  }
  // Checked before the resize, so that an oversized file costs no memory; exactly 67108864 bytes
  // still passes.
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

}  // namespace

SongFile ReadSongFile(const std::filesystem::path& source) {
  SongFile song;
  std::vector<std::uint8_t> bytes;
  if (!ReadBytes(source, &bytes, &song.error)) return song;
  SmfFile file;
  Warnings warnings;
  Diagnostic failure;
  const bool readable = ReadSmf(bytes, &file, &warnings, &failure);
  if (readable) song.lister.emplace(std::move(bytes), std::move(file), &warnings);
  // Taken after the lister is built, since its constructor can add a warning; a file that ReadSmf
  // refuses still reports those collected so far.
  song.warnings = warnings.Lines();
  if (!readable) song.error = source.filename().string() + ": " + failure.Message();
  return song;
}

}  // namespace midinote
