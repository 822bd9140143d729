#pragma once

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

// Writes the event listing: two header lines, then per track a "Tempo" line at
// 0 ms and its records, each line ended by CR LF. Notes become "Note" lines;
// tempo changes, other events and notes that have no valid "Note" form become
// "Info" lines, which carry the time and track fields like every line. A
// track's unnamed channel is an Info line just before its first note. Every
// time and duration is written in the listing's time base, rounded to whole
// ms only then.
class ListingWriter {
 public:
  explicit ListingWriter(std::ostream& out) : out_(out) {}

  // Each call writes its lines out before it returns.
  void Header(const SongInfo& info, std::string_view source_name);
  // `texts` holds the texts of the track's info records.
  void Track(const ListedTrack& track, const std::vector<std::string>& texts);
  const ListingStats& stats() const { return stats_; }

 private:
  long long OpeningTenths(double bpm);
  void OpeningTempo(long long tenths);
  double ListedMs(double real_ms) const { return real_ms * time_base_bpm_ / kTimeBaseBpm; }
  void Note(const Record& note);
  void Info(double start_ms);
  void Channel(double start_ms, int channel);
  void EndLine();
  void Flush();

  std::ostream& out_;
  std::string pending_;  // lines not yet written out, handed over in large blocks
  ListingStats stats_;
  int track_ = 0;
  long time_base_bpm_ = kTimeBaseBpm;  // W of the track being written
};

// The whole listing of a song at once.
ListingStats WriteListing(const Song& song, std::string_view source_name, std::ostream& out);

// One warning text per kind of record counted in `stats`.
std::vector<std::string> StatsWarnings(const ListingStats& stats);

}  // namespace midinote
