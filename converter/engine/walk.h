// The step-by-step walk over a prepared note table: the notes sounding at
// each step, reduced to one name per step by the PolyNotes mode, given as
// runs of one name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/merge.h"
#include "engine/note_table.h"
#include "engine/poly_modes.h"
#include "engine/progress.h"
#include "engine/result.h"

namespace tonkari {

// A note still sounding: its note table row (from 0) and its age.
struct ActiveNote {
  size_t row;
  double counter;
};

// What the walk does beside its mode.
struct WalkOptions {
  double addOctaves = 2;      // "Add octaves:"
  int arpeggioSteps = 1;      // how many steps each note of an arpeggio holds its turn
  // Whether a repeated note is separated from the same name before it (not
  // in the Average frequency mode): the last `repeatGapSteps` steps of that
  // run become a pause, its first step always staying.
  bool separateRepeats = false;
  int repeatGapSteps = 1;
  // For a caller that weighs settings and needs no more: the walk stops as
  // soon as its steps hold more runs of one name than `mostRuns` (their
  // channel would take more pairs), or when `unheardEnd`, called with the row
  // of each note that ends before any step played it, answers false. (With
  // separated repeats a note played may still end up unheard.)
  size_t mostRuns = std::numeric_limits<size_t>::max();
  std::function<bool(size_t row)> unheardEnd;
  // The most distinct names the steps may hold ("pause" among them), at
  // most what a channel holds: the walk stops with kNamesMessage at a step
  // that would need one more.
  size_t mostNames = kMostChannelNames;
};

struct WalkResult {
  StepRuns steps;
  // The steps whose note entered at the step before while the step before
  // played the same name from another note: merged attacks, or separated ones.
  int repeats = 0;
  // The notes sounding when the walk ended, in the order they entered.
  std::vector<ActiveNote> sounding;
  // For every row: whether some emitted step plays it (in the Average
  // frequency mode: whether it sounds at an emitted average).
  std::vector<bool> heard;
  // The Average frequency mode met a note outside its table, or a name went
  // beyond the options' mostNames: the walk stopped there, and `steps`
  // holds the steps before it.
  std::optional<Error> stop;
  // The walk stopped early, as its options' mostRuns or unheardEnd asked.
  bool stoppedEarly = false;
};

// The message of the Average frequency mode's stop.
inline constexpr std::string_view kOctaveMessage =
    "Error, one octave is too long, you must specified correctly parameter!";

// The message of the stop for a name beyond the options' mostNames.
inline constexpr std::string_view kNamesMessage =
    "The chosen tracks hold more distinct notes than one channel can name. Choose fewer tracks or a section.";

// The pitch of a note for the modes that compare pitches: 12 x (octave +
// added octaves) + the semitone of its action (c 0 ... b 11, "d" +1, "b" -1).
double NotePitch(std::string_view action, double octave, double addOctaves);

// The last step of the walk over a prepared table (its LastStep), or
// nothing when the walk does not start: an empty table, or a last step that
// does not fit 32 bits.
std::optional<int> WalkLastStep(const NoteTable& table);

// Walks the steps 0 to the last step of the table (LastStep): ages and
// ends the sounding notes, emits one name per step from step 1 on (the
// note's action and its octave plus the added octaves, or "pause"), and
// enters the notes starting at the step. Steps where nothing can enter or
// end are walked together: `progress` advances after each such stretch and
// each other step, with the number t of its last step. A walk that does not
// start (WalkLastStep) gives no step.
WalkResult Walk(const NoteTable& table, PolyMode mode, const WalkOptions& options, Progress& progress = Unwatched());
WalkResult Walk(const NoteTable& table, PolyMode mode, double addOctaves, Progress& progress = Unwatched());

}  // namespace tonkari
