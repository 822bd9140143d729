// What the listing tells about each track: its name, instrument, number of
// notes and their range, for showing the tracks before any is chosen.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing.h"
#include "engine/pitch_lines.h"
#include "engine/progress.h"

namespace tonkari {

// What a track plays in the song.
enum class TrackRole {
  kNone,
  kDrum,    // every note of it is on MIDI channel 10
  kMelody,  // of the tracks that are not drum tracks, the one longest on top
  kBass,    // of the others, the one longest at the bottom
};

// "drum", "melody", "bass"; empty for kNone.
std::string_view RoleWord(TrackRole role);

struct TrackDetails {
  std::string track;       // the track's text, as ListTracks gives it ("1")
  std::string name;        // its first "Track name"; empty when it has none
  std::string instrument;  // the General MIDI name of its channel's first
                           // program, "Drums" on channel 10; empty when unknown
  size_t notes = 0;        // its note lines
  std::string lowest;      // the lowest and highest note names ("c2", "f#6"),
  std::string highest;     // as the listing writes them; empty without notes
  TrackRole role = TrackRole::kNone;

  bool operator==(const TrackDetails&) const = default;
};

// What the lines of one track have told so far, beside its details.
struct TrackFacts {
  int namedChannel = 0;          // of its first "Channel" line, 1 to 16; 0 when none
  int lastNamedChannel = 0;      // of its last "Channel" line so far
  bool allDrums = true;          // every note so far is on the drum channel
  int firstProgramChannel = 0;   // of its first "Program change" line; 0 when none
  std::array<int, 17> programs;  // first program of each channel 1 to 16; -1 when none
  int lowestKey = 0;
  int highestKey = 0;
  TrackFacts() { programs.fill(-1); }
};

// Gathers the details of the tracks from what their listing lines say, in
// listing order; the listing's text and a reader's typed lines both feed it.
// A track is named by its index, in the order the tracks were added.
class TrackDetailsBuilder {
 public:
  // Adds a track, `track` its text ("1").
  void addTrack(std::string track);
  size_t size() const { return details_.size(); }
  // A note line: its name as the listing writes it ("c#4"), the MIDI key
  // that name gives (61; a note without one is only counted), its start
  // and duration in listing ms.
  void note(size_t track, std::string_view name, std::optional<int> key, double startMs, double durationMs);
  // A "Track name" line: the first one names the track.
  void name(size_t track, std::string_view name);
  // A "Channel" line naming `channel` (1 to 16; 0 when it names none).
  void channel(size_t track, int channel);
  // A "Program change" line: `channel` 1 to 16, `program` 0 to 127.
  void program(size_t track, int channel, int program);
  // The details of every track, with their instruments and roles.
  std::vector<TrackDetails> finish() &&;

 private:
  std::vector<TrackDetails> details_;
  std::vector<TrackFacts> facts_;
  std::vector<PitchSpan> spans_;     // of every note with a pitch
  std::vector<size_t> spanTrack_;    // the track of each span
};

// The details of every track of the listing, in the order of ListTracks;
// advances `progress` after every line (from 1). A track's channel is the
// one its "Channel" line names, else the one its first "Program change" line
// names; a note's channel is the one the last "Channel" line before it
// names, else the one of the track's first "Program change" line before it.
// The melody is the track whose notes are the highest sounding note for the
// longest time, among the tracks that are not drum tracks (equal pitches
// count for the lower track number; equal times too); the bass is the same
// with the lowest note, among those other than the melody. A track that is
// never on top (at the bottom) is neither.
std::vector<TrackDetails> ListTrackDetails(const Listing& listing, Progress& progress = Unwatched());

// The General MIDI name of a program as the listing numbers it, 0 to 127
// (0 is "Acoustic Grand Piano"); empty for any other number.
std::string_view GeneralMidiProgramName(int program);

}  // namespace tonkari
