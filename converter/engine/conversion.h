// The conversion of the chosen tracks of a listing, from the note table to
// the channel: its typed settings, its result, and the pipeline of stages
// that the window's steps and the command line both run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/channel.h"
#include "engine/figures.h"
#include "engine/listing.h"
#include "engine/note_table.h"
#include "engine/poly_modes.h"
#include "engine/progress.h"
#include "engine/result.h"
#include "engine/section.h"
#include "engine/walk.h"

namespace tonkari {

// The arpeggio time when none is given.
inline constexpr int kDefaultArpeggioMs = 20;

// Everything a conversion is made with, read once from the window's
// controls or from the command line's options.
struct ConversionSettings {
  std::vector<std::string> tracks;  // track texts, in the order of the conversion list
  double division = 3.0;            // "Division of duration:"
  double addOctaves = 2;            // "Add octaves:"
  PolyMode mode = PolyMode::kAlternation;
  Section section = {};             // "From (s):", "To (s):"
  int arpeggioMs = kDefaultArpeggioMs;  // "Arpeggio (ms):", read in the Arpeggio mode
  bool separateRepeats = false;         // "Separate repeated notes"
  ChannelFormat format = ChannelFormat::kAsm;  // how the channel's source is written

  bool operator==(const ConversionSettings&) const = default;
  // Whether converting with `other` gives the same channel: the format only
  // changes how its source is written.
  bool sameChannel(const ConversionSettings& other) const;
};

// A conversion: its settings, its figures as numbers, and its tables.
struct Conversion {
  ConversionSettings settings;
  double midiTempo = 0;     // row 1's "Octave": the opening tempo in bpm
  double tonkariTempo = 0;  // the MIDI tempo over (division / 3), rounded down
  double stepMs = 0;        // 360 / Tonkari tempo: how long a step plays; 0 without a tempo above 0
  int lost = 0;             // notes shorter than one step
  int repeats = 0;          // repeated notes merged into the note before, or separated from it
  NoteTable table;          // the note table of the chosen tracks: in listing ms, then in steps
  // The note table as it was before the timeline, cut to the section (kept
  // unless the conversion was asked not to keep it), and how many rows it has.
  NoteTable notes;
  size_t rowsBefore = 0;
  double sectionStartMs = 0;  // where the section starts in the listing's ms
  std::vector<ActiveNote> sounding;  // the notes sounding when the walk ended
  StepRuns runs;                     // the walk's steps, as pairs, until the channel takes them
  HeardNotes heard;                  // which of `notes` the channel plays
  Channel channel;
  // The Average frequency mode's stop: the channel holds the steps before it.
  std::optional<Error> stop;
};

// The arpeggio time of a text: a whole number of ms from 1 to 1000, blanks
// around it allowed; nothing for any other text.
std::optional<int> ArpeggioMs(std::string_view text);

// Steps of `ms` milliseconds at this Tonkari tempo, at least 1:
// max(1, floor(ms x tempo / 360 + 0.5)).
int StepsOfMs(double ms, double tonkariTempo);

// Why these settings cannot be converted, if they cannot: the division, or
// (in the Arpeggio mode) the arpeggio time.
std::optional<Error> CheckSettings(const ConversionSettings& settings);

// The figure of the repeated notes: "Repeated notes merged: K", or
// "Repeated notes separated: K" when they are separated.
std::string RepeatsText(const Conversion& conversion);

// What a whole conversion tells while it runs: each stage as it begins,
// then the items of its loop.
class ConversionProgress : public Progress {
 public:
  // Stages: "import", "PrepareTimeline", "ConvertData", "OptimizeData".
  virtual void stage(std::string_view name) = 0;
  void advance(int) override {}
};

// --- the stages, in the order Convert runs them ---

// The note and tempo rows of the chosen tracks, not yet in time order.
void CollectNotes(Conversion& conversion, const Listing& listing, Progress& progress = Unwatched());
// The rows in time order.
void SortNotes(Conversion& conversion);
// Why the note table cannot be converted with these settings, if it cannot.
std::optional<Error> CheckNotes(const Conversion& conversion);
// CheckNotes, but a whole song's length, which CheckLengthAfterTimeline
// checks on the timeline that PrepareSteps works out, rather than working
// it out twice; a section's length is checked here, before it is cut.
std::optional<Error> CheckNotesBeforeTimeline(const Conversion& conversion);
// Cuts the rows to the settings' section, which CheckSection allowed.
void TakeSection(Conversion& conversion);
// The MIDI tempo, the Tonkari tempo and the step length.
void SetTempos(Conversion& conversion);
// Why the section's rows give no channel worth the name, once the tempos are
// set: a Tonkari tempo of 0 (a step would last forever), or notes that are
// all shorter than one step (none would be heard).
std::optional<Error> CheckSteps(const Conversion& conversion);
// Keeps the table as it is in `notes` (unless `keepNotes` is false), turns
// it into steps and counts the lost notes.
void PrepareSteps(Conversion& conversion, bool keepNotes = true);
// Why a whole song is longer than a channel holds, once PrepareSteps has
// prepared its timeline, if it is (after CheckNotesBeforeTimeline).
std::optional<Error> CheckLengthAfterTimeline(const Conversion& conversion);
// The walk: its runs of one name, the notes sounding at its end, the notes
// heard.
void ReduceSteps(Conversion& conversion, Progress& progress = Unwatched());
// What a caller that weighs many settings needs no more of.
struct WalkLimits {
  size_t mostPairs = 0;  // the most pairs of a channel it takes
  // Whether to go on after a note ended unheard, with its row of `notes`.
  std::function<bool(uint32_t noteRow)> goOnAfterUnheard;
};
// ReduceSteps within the limits: false as soon as
// the channel would take more pairs or goOnAfterUnheard answers false; the
// runs are then left unfinished.
bool ReduceStepsWithin(Conversion& conversion, const WalkLimits& limits);
// The channel: it takes the walk's pairs.
void MergeSteps(Conversion& conversion, Progress& progress = Unwatched());

// Every stage, with the checks between them. A refusal (the division, the
// tempos, the section, the song's length, a channel without steps) is an
// error.
Result<Conversion> Convert(const Listing& listing, const ConversionSettings& settings, ConversionProgress& progress);
Result<Conversion> Convert(const Listing& listing, const ConversionSettings& settings);

// The stages after CollectNotes, from the rows of the chosen tracks as
// CollectNoteRows gives them (grouped by track, not yet sorted) or already
// in time order, for a front end that reads the song itself. Without `keepNotes`, the conversion's
// `notes` stay empty, sparing a copy of the table, for a front end that
// neither draws nor lists them.
Result<Conversion> ConvertRows(NoteTable rows, const ConversionSettings& settings, ConversionProgress& progress,
                               bool keepNotes = true);

// The message of a conversion that ran out of memory.
inline constexpr std::string_view kNoMemoryMessage =
    "There is not enough memory to convert this song with these settings: "
    "choose a larger division of duration or fewer tracks.";

// The "Data Size:" text of a channel: its bytes and " octets" ("7 octets").
std::string DataSizeText(const Channel& channel);

}  // namespace tonkari
