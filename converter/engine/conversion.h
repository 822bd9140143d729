// The whole conversion of the chosen tracks of a listing, from the note
// table to the channel, for front ends that need no step of their own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/channel.h"
#include "engine/figures.h"
#include "engine/listing.h"
#include "engine/result.h"
#include "engine/section.h"
#include "engine/walk.h"

namespace tonkari {

struct ConversionSettings {
  std::vector<std::string> tracks;  // track texts, in the order of the conversion list
  double division = 3.0;            // "Division of duration:"
  double addOctaves = 2;            // "Add octaves:"
  PolyMode mode = PolyMode::kAlternation;
  Section section = {};             // "From (s):", "To (s):"
};

// What a conversion gives, with the figures as the window shows them.
struct Conversion {
  std::string midiTempo;     // row 1's "Octave" text
  std::string tonkariTempo;  // plain decimal text of a whole number
  int lost = 0;              // notes shorter than one step
  NoteTable notes;           // the note table before the timeline, cut to the section
  double sectionStartMs = 0;  // where the section starts in the listing's ms
  HeardNotes heard;          // which of its notes the channel plays
  Channel channel;
  // The Average frequency mode's stop: the channel holds the steps before it.
  std::optional<Error> stop;
};

// Told the name of each stage before it starts: "import", "PrepareTimeline",
// "ConvertData", "OptimizeData".
using StageObserver = std::function<void(std::string_view stage)>;

// The checks, the note table cut to the section, the timeline, the walk and
// the merge. A refusal (the division, the tempos, the section, the song's
// length) is an error.
Result<Conversion> Convert(const Listing& listing, const ConversionSettings& settings,
                           const StageObserver& stage = {});

// The "Data Size:" text of a channel: its bytes and " octets" ("7 octets").
std::string DataSizeText(const Channel& channel);

}  // namespace tonkari
