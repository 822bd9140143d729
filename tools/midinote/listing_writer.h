#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "song.h"

namespace midinote {

// Counts of records that the listing format cannot hold as they are.
struct ListingStats {
  long unnamed_keys = 0;    // keys below c0, listed as Info lines
  long long_notes = 0;      // notes longer than 999999 ms, listed as Info lines
  long clamped_tempos = 0;  // opening tempos of 1000 bpm or more, written as 999
  long late_events = 0;     // events later than kMaxListedMs, left out
  long high_tracks = 0;     // tracks numbered above 99, left out
};

constexpr double kMaxListedMs = 1e12;  // in the listing's time base
constexpr long kMaxListedDuration = 999999;  // six digits

// Time base of the listing. The converter cuts the listing into steps of D
// ms and plays them at the Tonkari tempo W / (D / 3), a step lasting
// 360 / tempo ms, W being the whole bpm of the opening "Tempo" line: one
// listing ms lasts 120 / W real ms. So the listing counts time at 120 bpm:
// its times are the real ones times W / 120, and every song plays at its own
// speed.
constexpr long kTimeBaseBpm = 120;

// The nearest whole number, halves away from zero (llround's rule, which
// some C runtimes' llround, mingw's among them, get wrong next to a half),
// for magnitudes below 2^63 (the listing's times and tempos lie far below);
// inline, since every note rounds two times.
inline long long RoundHalfAway(double x) {
  const auto whole = static_cast<long long>(x);  // toward zero
  const double rest = x - static_cast<double>(whole);  // exact
  return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

// One line of the listing as the listing rules decide it, before any text:
// its kind and the values its fields show.
enum class LineKind : std::uint8_t {
  kTempo,         // the opening tempo, once per track, at 0 ms
  kNote,          // a note that the "Note" fields can hold
  kUnlistedNote,  // a note below c0 or longer than kMaxListedDuration: an Info line
  kChannel,       // the channel of the notes from here on: an Info line
  kTempoChange,   // an Info line
  kInfo,          // any other event: an Info line with the record's text
};

struct ListedLine {
  LineKind kind = LineKind::kNote;
  int track = 0;
  long long ms = 0;        // start, in the listing's time base, rounded
  long long duration = 0;  // notes: rounded end minus rounded start
  long long tenths = 0;    // tempo lines: beats per minute in tenths
  const Record* record = nullptr;  // notes and infos: what the line lists
  int channel = 0;         // kChannel: 0-15
};

// The listing rules: which lines a listed track gives and what they show.
// A track of its own number above 99 gives none; events later than
// kMaxListedMs are left out. Times are in the listing's time base, rounded
// to whole ms only then. What could not be listed as it is, is counted.
class ListingRules {
 public:
  // Hands every line of `track` to `line`, in order.
  template <class Visit>
  void Track(const ListedTrack& track, Visit line);
  // Track in steps, for records that come one at a time: Begin hands the
  // track's first line to `line` (false, with none, for a track the listing
  // leaves out); then Take, record by record in order, the lines of each.
  template <class Visit>
  bool Begin(const ListedTrack& track, Visit line);
  template <class Visit>
  void Take(const ListedTrack& track, const Record& record, Visit line);
  const ListingStats& stats() const { return stats_; }

 private:
  long long OpeningTenths(double bpm);
  double ListedMs(double real_ms) const { return real_ms * time_base_bpm_ / kTimeBaseBpm; }
  void MakeNoteLine(ListedLine& line, long long end_ms);

  ListingStats stats_;
  long time_base_bpm_ = kTimeBaseBpm;  // W of the track being listed
  int channel_ = -1;  // of its notes listed so far; -1 before the first
};

// The name of a pitch class (0 for c) as note names start: "c", "c#", ...
std::string_view PitchName(int pitch_class);

// Appends the note name of a key as the listing writes it ("c#4"); keys
// below 12 have none.
void AppendNoteName(std::string& out, int key);

// Writes the event listing: two header lines, then per track the lines of
// the listing rules, each line ended by CR LF.
class ListingWriter {
 public:
  explicit ListingWriter(std::ostream& out) : out_(out) {}

  // Each call writes its lines out before it returns.
  void Header(const SongInfo& info, std::string_view source_name);
  void Track(const ListedTrack& track);
  const ListingStats& stats() const { return rules_.stats(); }

 private:
  void Line(const ListedLine& line, const std::vector<std::string>& texts);  // the track's
  void Info(const ListedLine& line);
  void EndLine();
  void Flush();

  std::ostream& out_;
  std::string pending_;  // lines not yet written out, handed over in large blocks
  ListingRules rules_;
};

// W, the whole bpm that the converter reads from a "Tempo" line of `tenths`.
// A line reading 0 (a tempo below 1 bpm, which no file can set) would stop
// the time base; times stay real then.
long TimeBaseBpm(long long opening_tenths);

template <class Visit>
void ListingRules::Track(const ListedTrack& track, Visit line) {
  if (!Begin(track, line)) return;
  for (const Record& record : track.records) Take(track, record, line);
}

template <class Visit>
bool ListingRules::Begin(const ListedTrack& track, Visit line) {
  constexpr int kMaxTrackNumber = 99;  // the track field has two digits
  if (track.number > kMaxTrackNumber) {
    ++stats_.high_tracks;
    return false;
  }
  ListedLine tempo{LineKind::kTempo, track.number};
  tempo.tenths = OpeningTenths(track.opening_bpm);
  time_base_bpm_ = TimeBaseBpm(tempo.tenths);
  channel_ = -1;
  line(tempo);
  return true;
}

template <class Visit>
void ListingRules::Take(const ListedTrack& track, const Record& record, Visit line) {
  const double start_ms = ListedMs(record.start_ms);
  const double end_ms = ListedMs(record.end_ms);
  if (start_ms > kMaxListedMs || end_ms > kMaxListedMs) {
    ++stats_.late_events;
    return;
  }
  ListedLine listed{LineKind::kInfo, track.number, RoundHalfAway(start_ms)};
  listed.record = &record;
  if (record.kind == RecordKind::kNote) {
    // The first note's channel is named unless the first program change
    // named it; a later note's whenever it differs from the note before.
    if (channel_ < 0 ? track.unnamed_channel >= 0 : record.channel != channel_) {
      ListedLine named{LineKind::kChannel, track.number, listed.ms};
      named.channel = record.channel;
      line(named);
    }
    channel_ = record.channel;
    MakeNoteLine(listed, RoundHalfAway(end_ms));
  } else if (record.kind == RecordKind::kTempoChange) {
    listed.kind = LineKind::kTempoChange;
    listed.tenths = RoundHalfAway(record.bpm * 10);
  }
  line(listed);
}

// The whole listing of a song at once.
ListingStats WriteListing(const Song& song, std::string_view source_name, std::ostream& out);

// One warning text per kind of record counted in `stats`.
std::vector<std::string> StatsWarnings(const ListingStats& stats);

}  // namespace midinote
