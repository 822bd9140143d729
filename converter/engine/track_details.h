// What the listing tells about each track: its name, instrument, number of
// notes and their range, for showing the tracks before any is chosen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing.h"
#include "engine/progress.h"

namespace tonkari {

struct TrackDetails {
  std::string track;       // the track's text, as ListTracks gives it ("1")
  std::string name;        // its first "Track name"; empty when it has none
  std::string instrument;  // the General MIDI name of its channel's first
                           // program, "Drums" on channel 10; empty when unknown
  size_t notes = 0;        // its note lines
  std::string lowest;      // the lowest and highest note names ("c2", "f#6"),
  std::string highest;     // as the listing writes them; empty without notes

  bool operator==(const TrackDetails&) const = default;
};

// The details of every track of the listing, in the order of ListTracks;
// advances `progress` after every line (from 1). A track's channel is the
// one its "Channel" line names, else the one its first "Program change" line
// names.
std::vector<TrackDetails> ListTrackDetails(const Listing& listing, Progress& progress = Unwatched());

// The General MIDI name of a program as the listing numbers it, 0 to 127
// (0 is "Acoustic Grand Piano"); empty for any other number.
std::string_view GeneralMidiProgramName(int program);

}  // namespace tonkari
