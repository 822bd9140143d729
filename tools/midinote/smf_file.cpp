/*
 * Walks a Standard MIDI File from front to back: the MThd header first, then chunk after chunk
 * until the bytes run out. Each MTrk chunk gets a TrackData holding its byte range and is handed
 * to SurveyTrack, while other chunks are stepped over. One cursor carries the position through the
 * walk, and each chunk's body gets a cursor of its own, bounded by the chunk's end. Damage that
 * can be stepped over becomes a warning; a false return means that the error has been filled in.
 */
#include "smf_file.h"

#include <algorithm>
#include <string_view>

#include "smf_track.h"

namespace midinote {

namespace {

constexpr std::uint32_t kHeaderSize = 6;

bool IsPrintableType(const std::uint8_t* type) {
  return std::all_of(type, type + 4, [](std::uint8_t c) { return c >= 0x20 && c < 0x7f; });
}

// The bounds test comes first, so the comparison never reads past the end; `type` must hold at
// most four characters.
bool HasTypeAt(const ByteCursor& in, std::size_t offset, std::string_view type) {
  return offset + 4 <= in.end && std::equal(type.begin(), type.end(), in.file + offset);
}

// Offset of the next "MTrk" after `from`, or `in.end` when there is none.
std::size_t FindNextTrack(const ByteCursor& in, std::size_t from) {
  for (std::size_t at = from; at + 4 <= in.end; ++at) {
    if (HasTypeAt(in, at, "MTrk")) return at;
  }
  return in.end;
}

// Bit 15 selects the form. With it clear, the value is ticks per quarter note. With it set, the
// high byte is a negative frame rate and the low byte the ticks per frame: 0xE728 gives -25 and
// 40, so 25 fps with 40 ticks each.
bool CheckDivision(std::uint32_t division, FileHeader* out, Diagnostic* error) {
  if ((division & 0x8000) == 0) {
    out->ticks_per_quarter = static_cast<int>(division);
    if (division == 0) error->what = "division of 0 ticks per quarter note";
    return division != 0;
  }
  int fps = -static_cast<std::int8_t>(division >> 8);
  int ticks_per_frame = static_cast<int>(division & 0xff);
  if (fps != 24 && fps != 25 && fps != 29 && fps != 30) {
    error->what = "SMPTE division with invalid frame rate " + std::to_string(-fps) +
                  " (valid: -24, -25, -29, -30)";
    return false;
  }
  if (ticks_per_frame == 0) {
    error->what = "SMPTE division with 0 ticks per frame";
    return false;
  }
  out->smpte_fps = fps;
  out->ticks_per_frame = ticks_per_frame;
  return true;
}

// The 1-based track number a chunk gets in diagnostics (0 if not a track).
int TrackNumberOf(const ChunkHeader& chunk, const SmfFile& file) {
  // Counts the tracks stored so far plus one, so it must be called before the chunk's own entry is
  // added.
  return chunk.type == "MTrk" ? static_cast<int>(file.tracks.size()) + 1 : 0;
}

// Reads one chunk after its header: an MTrk is surveyed as a track (its
// events are read when its tracks are listed), anything else is skipped
// with a warning.
bool ReadChunk(const ByteCursor& data, const ChunkHeader& chunk, SmfFile* out, Warnings* warnings,
               Diagnostic* error) {
  if (chunk.type != "MTrk") {
    warnings->Add("unknown chunk", [&] { return Diagnostic{"unknown chunk skipped", chunk.type, 0, chunk.offset}; });
    return true;
  }
  const int track = TrackNumberOf(chunk, *out);
  TrackData& read = out->tracks.emplace_back();
  read.data_begin = data.pos;
  read.data_end = data.end;
  return SurveyTrack(data, track, &read, warnings, error);
}

}  // namespace

bool ReadChunkHeader(ByteCursor& in, ChunkHeader* out) {
  if (in.Remaining() < 8) return false;
  out->offset = in.pos;
  out->type.assign(reinterpret_cast<const char*>(in.file + in.pos), 4);
  in.pos += 4;
  return in.ReadBigEndian(4, &out->size);
}

bool ReadFileHeader(ByteCursor& in, FileHeader* out, Warnings* warnings,
                    Diagnostic* error) {
  *error = Diagnostic{"", "MThd", 0, 0};
  ChunkHeader chunk;
  if (!HasTypeAt(in, in.pos, "MThd")) {
    error->what = "not a Standard MIDI File: no MThd header";
    error->chunk.clear();
    return false;
  }
  if (!ReadChunkHeader(in, &chunk)) {
    error->what = "header too short";
    return false;
  }
  std::uint32_t format = 0, track_count = 0, division = 0;
  error->offset = in.pos;
  if (chunk.size < kHeaderSize || !in.ReadBigEndian(2, &format) ||
      !in.ReadBigEndian(2, &track_count) || !in.ReadBigEndian(2, &division)) {
    error->what = "header too short";
    return false;
  }
  if (format > 2) {
    error->what = "unknown format " + std::to_string(format);
    return false;
  }
  out->format = static_cast<int>(format);
  out->track_count = static_cast<int>(track_count);
  // The cursor stands just past the two-byte division, so this points errors from CheckDivision at
  // that field.
  error->offset = in.pos - 2;
  if (!CheckDivision(division, out, error)) return false;

  std::size_t declared_end = chunk.offset + 8 + std::size_t{chunk.size};
  bool declared_lands_on_chunk =
      declared_end + 4 <= in.end && IsPrintableType(in.file + declared_end);
  // Example: a length of 10 with MTrk at offset 14 declares the end at 18, where the track's
  // length field lies. Its leading zero bytes are not printable, so the cursor stays at 14.
  if (chunk.size > kHeaderSize && !declared_lands_on_chunk && HasTypeAt(in, in.pos, "MTrk")) {
    warnings->Add("header length", [&] {
      return Diagnostic{"header length " + std::to_string(chunk.size) + " does not fit the file; 6 used",
                        "MThd", 0, chunk.offset + 4};
    });
  } else {
    in.pos = std::min(declared_end, in.end);
  }
  return true;
}

bool ReadSmf(std::span<const std::uint8_t> bytes, SmfFile* out, Warnings* warnings,
             Diagnostic* error) {
  ByteCursor in{bytes.data(), 0, bytes.size()};
  if (!ReadFileHeader(in, &out->header, warnings, error)) return false;
  while (!in.AtEnd()) {
    ChunkHeader chunk;
    std::size_t at = in.pos;
    // The type is tested after a successful read, which guarantees that its four bytes exist. A
    // failed test may leave the cursor moved, so the search restarts from `at`, one byte on to
    // ensure progress.
    if (!ReadChunkHeader(in, &chunk) || !IsPrintableType(in.file + at)) {
      // Not a chunk: skip to the next track chunk if there is one.
      in.pos = FindNextTrack(in, at + 1);
      warnings->Add("unreadable bytes", [&] {
        return Diagnostic{std::to_string(in.pos - at) + " unreadable bytes skipped", "", 0, at};
      });
      continue;
    }
    ByteCursor data{in.file, in.pos, in.pos + chunk.size};
    if (chunk.size > in.Remaining()) {
      data.end = in.end;
      warnings->Add("chunk length", [&] {
        return Diagnostic{"chunk length " + std::to_string(chunk.size) + " runs past the end of the file; cut to " +
                              std::to_string(data.Remaining()),
                          chunk.type, TrackNumberOf(chunk, *out), chunk.offset + 4};
      });
    }
    if (!ReadChunk(data, chunk, out, warnings, error)) return false;
    // Continues at the chunk's end, cut or not, however far the survey read.
    in.pos = data.end;
  }
  if (out->tracks.empty()) {
    *error = Diagnostic{"no MTrk chunk in the file", "", 0, bytes.size()};
    return false;
  }
  // A wrong count is no error: the tracks found are kept. Offset 10 is the count field, after the
  // eight-byte chunk header and the two-byte format.
  if (static_cast<int>(out->tracks.size()) != out->header.track_count) {
    warnings->Add("track count", [&] {
      return Diagnostic{"header announces " + std::to_string(out->header.track_count) + " tracks, the file holds " +
                            std::to_string(out->tracks.size()),
                        "MThd", 0, 10};
    });
  }
  return true;
}

}  // namespace midinote
