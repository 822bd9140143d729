#include "listing_writer.h"

#include <charconv>
#include <cmath>

namespace midinote {

namespace {

constexpr int kMaxTrackNumber = 99;  // the track field has two digits
constexpr long kMaxTenthsBpm = 9999;  // the tempo field holds three whole digits
constexpr const char* kNoteNames[12] = {"c", "c#", "d", "d#", "e", "f",
                                        "f#", "g", "g#", "a", "a#", "b"};

// Builds one line at a time and hands it to the stream.
class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out) {}

  LineWriter& operator<<(std::string_view text) {
    line_ += text;
    return *this;
  }
  LineWriter& operator<<(long long number) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, number);
    line_.append(digits, result.ptr);
    return *this;
  }
  void EndLine() {
    line_ += "\r\n";
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    line_.clear();
  }

 private:
  std::ostream& out_;
  std::string line_;  // reused across lines to save reallocations
};

// "0ms<TAB>T07": the time and track fields that every event line starts with.
void TimeAndTrack(LineWriter& line, long long ms, int track) {
  line << ms << "ms\tT" << track / 10 << track % 10;
}

// Tempo in tenths of a beat per minute, written "120.0" (whole part at least
// `width` characters, blank padded).
void Bpm(LineWriter& line, long long tenths, std::size_t width) {
  std::string whole = std::to_string(tenths / 10);
  if (whole.size() < width) line << std::string(width - whole.size(), ' ');
  line << whole << "." << tenths % 10 << " bpm";
}

class ListingWriter {
 public:
  ListingWriter(const Song& song, std::ostream& out) : song_(song), line_(out) {}

  void Header(std::string_view source_name) {
    line_ << "midinote listing of " << Printable(source_name);
    line_.EndLine();
    const FileHeader& header = song_.header;
    line_ << "Format " << header.format << ", "
          << song_.chunk_count << " track chunks, ";
    if (header.smpte_fps != 0) {
      line_ << (header.smpte_fps == 29 ? "29.97" : std::to_string(header.smpte_fps))
            << " frames per second, " << header.ticks_per_frame
            << " ticks per frame";
    } else {
      line_ << header.ticks_per_quarter << " ticks per quarter note";
    }
    line_ << (song_.by_channel ? ", channels listed as tracks: " : ", tracks listed: ")
          << song_.tracks.size();
    line_.EndLine();
  }

  void Track(const ListedTrack& track) {
    if (track.number > kMaxTrackNumber) {
      ++stats_.high_tracks;
      return;
    }
    track_ = track.number;
    OpeningTempo(track.opening_bpm);
    for (const Record& record : track.records) {
      if (record.start_ms > kMaxListedMs || record.end_ms > kMaxListedMs) {
        ++stats_.late_events;
      } else if (record.kind == RecordKind::kNote) {
        Note(record);
      } else if (record.kind == RecordKind::kTempoChange) {
        Info(record.start_ms) << "Tempo change\t";
        Bpm(line_, std::llround(record.bpm * 10), 0);
        line_.EndLine();
      } else {
        Info(record.start_ms) << song_.texts[record.text];
        line_.EndLine();
      }
    }
  }

  const ListingStats& stats() const { return stats_; }

 private:
  static std::string Printable(std::string_view text) {
    std::string printable(text.substr(0, 200));
    for (char& c : printable) {
      if (c < 0x20 || c > 0x7e) c = '?';
    }
    return printable;
  }

  void OpeningTempo(double bpm) {
    long long tenths = std::llround(bpm * 10);
    if (tenths > kMaxTenthsBpm) {
      ++stats_.clamped_tempos;
      tenths = 9990;
    }
    line_ << "Tempo\t";
    TimeAndTrack(line_, 0, track_);
    line_ << "\t";
    Bpm(line_, tenths, 3);
    line_.EndLine();
  }

  LineWriter& Info(double start_ms) {
    line_ << "Info\t";
    TimeAndTrack(line_, std::llround(start_ms), track_);
    return line_ << "\t";
  }

  // Keys 0-11 lie below octave 0 and have no one-digit name; durations past
  // six digits cannot be read back. Both are listed as Info lines instead.
  void Note(const Record& note) {
    long long start = std::llround(note.start_ms);
    long long duration = std::llround(note.end_ms) - start;
    bool named = note.key >= 12;
    bool fits = duration <= kMaxListedDuration;
    if (!named || !fits) {
      stats_.unnamed_keys += named ? 0 : 1;
      stats_.long_notes += fits ? 0 : 1;
      Info(note.start_ms) << "Unlisted note\tkey " << note.key
                          << "\tlength " << duration << "ms\tvelocity "
                          << note.velocity;
      line_.EndLine();
      return;
    }
    line_ << "Note\t";
    TimeAndTrack(line_, start, track_);
    line_ << "\tC " << duration << "ms\t" << kNoteNames[note.key % 12]
          << note.key / 12 - 1 << "\tVel "
          << note.velocity;
    line_.EndLine();
  }

  const Song& song_;
  LineWriter line_;
  ListingStats stats_;
  int track_ = 0;
};

}  // namespace

ListingStats WriteListing(const Song& song, std::string_view source_name, std::ostream& out) {
  ListingWriter writer(song, out);
  writer.Header(source_name);
  for (const ListedTrack& track : song.tracks) writer.Track(track);
  return writer.stats();
}

std::vector<std::string> StatsWarnings(const ListingStats& stats) {
  std::vector<std::string> warnings;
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
