#include "listing_writer.h"

#include <charconv>

#include "printable_text.h"

namespace midinote {

namespace {

constexpr long kMaxTenthsBpm = 9999;  // the tempo field holds three whole digits
constexpr std::size_t kBlockBytes = 1 << 18;  // written out at about this size
constexpr const char* kNoteNames[12] = {"c", "c#", "d", "d#", "e", "f",
                                        "f#", "g", "g#", "a", "a#", "b"};

// 24 characters hold any 64-bit number with its sign, so the conversion cannot run out of room.
void Append(std::string& line, long long number) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  line.append(digits, result.ptr);
}

// "0ms<TAB>T07": the time and track fields that every event line starts with.
void AppendTimeAndTrack(std::string& line, long long ms, int track) {
  Append(line, ms);
  line += "ms\tT";
  // Works for 0 to 99 only; ListingRules::Track drops higher track numbers before a line gets
  // here.
  line += static_cast<char>('0' + track / 10);
  line += static_cast<char>('0' + track % 10);
}

// Tempo in tenths of a beat per minute, written "120.0 bpm" (whole part at
// least `width` characters, blank padded).
void AppendBpm(std::string& line, long long tenths, std::size_t width) {
  std::string whole = std::to_string(tenths / 10);
  // With width 3, 905 tenths become " 90.5 bpm"; width 0 adds no blanks.
  if (whole.size() < width) line.append(width - whole.size(), ' ');
  line += whole;
  line += '.';
  Append(line, tenths % 10);
  line += " bpm";
}

}  // namespace

// The division drops the tenths, so 905 gives 90. ListedMs multiplies by this number, and 1000
// real ms are then listed as 750.
long TimeBaseBpm(long long opening_tenths) {
  long whole = static_cast<long>(opening_tenths / 10);
  return whole > 0 ? whole : kTimeBaseBpm;
}

std::string_view PitchName(int pitch_class) { return kNoteNames[pitch_class]; }

// Key 60 gives "c4": 60 % 12 is 0, and 60 / 12 - 1 is 4. The first named key is 12, "c0".
void AppendNoteName(std::string& out, int key) {
  if (key < 12) return;
  out += PitchName(key % 12);
  Append(out, key / 12 - 1);
}

// The opening tempo in tenths of a bpm as the "Tempo" line shows it.
long long ListingRules::OpeningTenths(double bpm) {
  long long tenths = RoundHalfAway(bpm * 10);
  if (tenths > kMaxTenthsBpm) {
    ++stats_.clamped_tempos;
    tenths = 9990;
  }
  return tenths;
}

// The line of a note, `line` holding its record and rounded start, that
// ends at `end_ms` (rounded). Keys 0-11 lie below octave 0 and have no
// one-digit name; durations past six digits cannot be read back. Both are
// listed as Info lines instead.
void ListingRules::MakeNoteLine(ListedLine& line, long long end_ms) {
  line.duration = end_ms - line.ms;
  const bool named = line.record->key >= 12;
  const bool fits = line.duration <= kMaxListedDuration;
  line.kind = named && fits ? LineKind::kNote : LineKind::kUnlistedNote;
  stats_.unnamed_keys += named ? 0 : 1;
  stats_.long_notes += fits ? 0 : 1;
}

void ListingWriter::Header(const SongInfo& info, std::string_view source_name) {
  pending_ += "midinote listing of ";
  pending_ += PrintableText(source_name);
  EndLine();
  const FileHeader& header = info.header;
  pending_ += "Format " + std::to_string(header.format) + ", " + std::to_string(info.chunk_count) +
           " track chunks, ";
  // A frame rate other than 0 means that the file counts time in SMPTE frames. The rate 29 stands
  // for 30 drop-frame, which runs at 29.97.
  if (header.smpte_fps != 0) {
    pending_ += (header.smpte_fps == 29 ? "29.97" : std::to_string(header.smpte_fps)) +
             " frames per second, " + std::to_string(header.ticks_per_frame) + " ticks per frame";
  } else {
    pending_ += std::to_string(header.ticks_per_quarter) + " ticks per quarter note";
  }
  pending_ += info.by_channel ? ", channels listed as tracks: " : ", tracks listed: ";
  Append(pending_, info.track_count);
  EndLine();
  Flush();
}

void ListingWriter::Track(const ListedTrack& track) {
  rules_.Track(track, [&](const ListedLine& line) {
    if (pending_.size() >= kBlockBytes) Flush();
    Line(line, track.texts);
  });
  Flush();
}

void ListingWriter::Line(const ListedLine& line, const std::vector<std::string>& texts) {
  switch (line.kind) {
    case LineKind::kTempo:
      pending_ += "Tempo\t";
      AppendTimeAndTrack(pending_, 0, line.track);
      pending_ += '\t';
      AppendBpm(pending_, line.tenths, 3);
      break;
    case LineKind::kNote:
      pending_ += "Note\t";
      AppendTimeAndTrack(pending_, line.ms, line.track);
      pending_ += "\tC ";
      Append(pending_, line.duration);
      pending_ += "ms\t";
      AppendNoteName(pending_, line.record->key);
      pending_ += "\tVel ";
      Append(pending_, line.record->velocity);
      break;
    case LineKind::kUnlistedNote:
      Info(line);
      pending_ += "Unlisted note\tkey ";
      Append(pending_, line.record->key);
      pending_ += "\tlength ";
      Append(pending_, line.duration);
      pending_ += "ms\tvelocity ";
      Append(pending_, line.record->velocity);
      break;
    case LineKind::kChannel:
      // The channel (0-15) written from 1, as program changes write it.
      Info(line);
      pending_ += "Channel\tchannel ";
      Append(pending_, line.channel + 1);
      break;
    case LineKind::kTempoChange:
      Info(line);
      pending_ += "Tempo change\t";
      AppendBpm(pending_, line.tenths, 0);
      break;
    case LineKind::kInfo:
      Info(line);
      // The record holds an index, not the text itself, so `texts` must come from the same song as
      // the track.
      pending_ += texts[line.record->text];
      break;
  }
  EndLine();
}

// "Info", the time and track fields, and a TAB: what follows is free text.
void ListingWriter::Info(const ListedLine& line) {
  pending_ += "Info\t";
  AppendTimeAndTrack(pending_, line.ms, line.track);
  pending_ += '\t';
}

void ListingWriter::EndLine() { pending_ += "\r\n"; }

void ListingWriter::Flush() {
  out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  pending_.clear();
}

ListingStats WriteListing(const Song& song, std::string_view source_name, std::ostream& out) {
  ListingWriter writer(out);
  writer.Header(song, source_name);
  for (const ListedTrack& track : song.tracks) writer.Track(track);
  return writer.stats();
}

std::vector<std::string> StatsWarnings(const ListingStats& stats) {
  std::vector<std::string> warnings;
  // A count of 0 gives no warning, so a song that fits the listing format returns an empty list.
  auto add = [&warnings](long count, const std::string& text) {
    if (count > 0) warnings.push_back(std::to_string(count) + " " + text);
  };
  add(stats.unnamed_keys, "notes with keys below c0 (no note name) listed as Info lines");
  add(stats.long_notes, "notes longer than 999999 ms listed as Info lines");
  add(stats.clamped_tempos, "tempos of 1000 bpm or more written as 999 bpm");
  add(stats.late_events, "events later than 10^12 ms left out");
  add(stats.high_tracks, "tracks numbered above 99 left out (the track field has two digits)");
  return warnings;
}

}  // namespace midinote
