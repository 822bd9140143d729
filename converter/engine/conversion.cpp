/*
 * Runs the stages that turn the note rows of a listing into a channel, each one reading and
 * updating the same Conversion. Rows are sorted, checked, cut to the section and given their
 * tempos while still in milliseconds; they are then turned into steps, walked into runs and
 * merged. The stages depend on that order, since later ones read fields that earlier ones set. A
 * check that refuses ends the pipeline before the next stage begins.
 */
#include "engine/conversion.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/numbers.h"
#include "engine/merge.h"
#include "engine/roll.h"
#include "engine/timeline.h"

namespace tonkari {
namespace {

// The silence before a separated repeated note.
constexpr double kRepeatGapMs = 15;

// Needs the Tonkari tempo, so SetTempos must have run. At a tempo of 120 the 15 ms gap becomes
// floor(5 + 0.5) = 5 steps.
WalkOptions WalkOptionsOf(const Conversion& conversion) {
  const ConversionSettings& settings = conversion.settings;
  WalkOptions options;
  options.addOctaves = settings.addOctaves;
  options.arpeggioSteps = StepsOfMs(settings.arpeggioMs, conversion.tonkariTempo);
  options.separateRepeats = settings.separateRepeats;
  options.repeatGapSteps = StepsOfMs(kRepeatGapMs, conversion.tonkariTempo);
  return options;
}

// CountHeard is given the row count from before the timeline, so PrepareSteps must come first.
void TakeWalk(Conversion& conversion, WalkResult walk) {
  conversion.repeats = walk.repeats;
  conversion.runs = std::move(walk.steps);
  conversion.sounding = std::move(walk.sounding);
  conversion.heard = CountHeard(conversion.rowsBefore, conversion.table, walk.heard);
  conversion.stop = std::move(walk.stop);
}

// Progress of a conversion that nobody watches.
class UnwatchedConversion final : public ConversionProgress {
 public:
  // Only `stage` needs a body here: the base class already ignores `advance`.
  void stage(std::string_view) override {}
};

}  // namespace

// The arpeggio time counts only in the Arpeggio mode: 20 and 50 ms compare equal in any other. A
// new setting that alters the channel must be added here, or two different channels would pass for
// the same.
bool ConversionSettings::sameChannel(const ConversionSettings& other) const {
  const bool arpeggio = mode == PolyMode::kArpeggio;
  return tracks == other.tracks && division == other.division && addOctaves == other.addOctaves &&
         mode == other.mode && (!arpeggio || arpeggioMs == other.arpeggioMs) &&
         separateRepeats == other.separateRepeats && section == other.section;
}

std::optional<int> ArpeggioMs(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // Four digits at most keep std::stoi within range, so it cannot throw. Signs and decimal points
  // are refused, and so is "00020" for its length, while " 020 " gives 20.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  const int ms = std::stoi(std::string(text));
  if (ms < 1 || ms > 1000) return std::nullopt;
  return ms;
}

// 20 ms at a tempo of 120 is 6.67 steps, which rounds to 7. The bounds are tested on the double,
// because converting one too large for an int is undefined.
int StepsOfMs(double ms, double tonkariTempo) {
  const double steps = std::floor(ms * tonkariTempo / 360 + 0.5);
  return steps < 1 ? 1 : steps > 1e9 ? 1000000000 : static_cast<int>(steps);
}

// An arpeggio time out of range passes in the other modes, which do not use it.
std::optional<Error> CheckSettings(const ConversionSettings& settings) {
  if (std::optional<Error> refusal = CheckDivision(settings.division)) return refusal;
  if (settings.mode == PolyMode::kArpeggio && !(settings.arpeggioMs >= 1 && settings.arpeggioMs <= 1000)) {
    return Error{"The arpeggio time must be a whole number of milliseconds from 1 to 1000."};
  }
  return std::nullopt;
}

std::string RepeatsText(const Conversion& conversion) {
  return std::string(conversion.settings.separateRepeats ? "Repeated notes separated: " : "Repeated notes merged: ") +
         std::to_string(conversion.repeats);
}

void CollectNotes(Conversion& conversion, const Listing& listing, Progress& progress) {
  conversion.table = CollectNoteRows(listing, conversion.settings.tracks, progress);
}

void SortNotes(Conversion& conversion) { SortNoteTable(conversion.table); }

std::optional<Error> CheckNotes(const Conversion& conversion) {
  return CheckNoteTable(conversion.table, conversion.settings.division);
}

std::optional<Error> CheckNotesBeforeTimeline(const Conversion& conversion) {
  return conversion.settings.section.whole() ? CheckNoteRows(conversion.table) : CheckNotes(conversion);
}

// The start is worked out before the cut, while the table still has all its rows.
void TakeSection(Conversion& conversion) {
  const Section& section = conversion.settings.section;
  conversion.sectionStartMs = SectionStartMs(conversion.table, section);
  CutSection(conversion.table, section);
}

// The tempo comes from the first row, so the table must already be sorted and cut, but not yet in
// steps. For example, 120 bpm with a division of 6 gives a Tonkari tempo of 60 and a step of 6 ms.
void SetTempos(Conversion& conversion) {
  conversion.midiTempo = conversion.table.empty() ? 0 : conversion.table.rows.front().octave;
  conversion.tonkariTempo = TonkariTempo(conversion.midiTempo, conversion.settings.division);
  const Result<double> stepMs = StepMs(conversion.tonkariTempo);
  conversion.stepMs = stepMs ? *stepMs : 0;
}

std::optional<Error> CheckSteps(const Conversion& conversion) {
  const std::string division = PlainDecimal(conversion.settings.division);
  if (conversion.tonkariTempo == 0) {
    return Error{"The Tonkari tempo would be 0: a division of duration of " + division + " is too large for the " +
                 PlainDecimal(conversion.midiTempo) + " bpm of the song. Choose a smaller division."};
  }
  // A table without notes is not refused here.
  if (conversion.table.noteCount() > 0 && !AnyNoteAfterTimeline(conversion.table, conversion.settings.division)) {
    return Error{"Every note of the chosen tracks is shorter than one step at a division of duration of " + division +
                 ": no note would be heard. Choose a smaller division."};
  }
  return std::nullopt;
}

// The row count and the copy must be taken first, as PrepareTimeline rewrites the table in place.
// The count is kept even without the copy, for TakeWalk.
void PrepareSteps(Conversion& conversion, bool keepNotes) {
  conversion.rowsBefore = conversion.table.size();
  conversion.notes = keepNotes ? conversion.table : NoteTable{};
  conversion.lost = PrepareTimeline(conversion.table, conversion.settings.division);
}

std::optional<Error> CheckLengthAfterTimeline(const Conversion& conversion) {
  if (!conversion.settings.section.whole()) return std::nullopt;
  const double lastStep = conversion.table.empty() ? 0 : LastStep(conversion.table);
  return CheckSongLength(conversion.midiTempo, lastStep, conversion.settings.division);
}

void ReduceSteps(Conversion& conversion, Progress& progress) {
  TakeWalk(conversion, Walk(conversion.table, conversion.settings.mode, WalkOptionsOf(conversion), progress));
}

// The walk reports a row of the stepped table; its `origin` translates that to the row the caller
// knows. Without a callback, only the pair limit applies. What the walk gave is stored even when
// the answer is false.
bool ReduceStepsWithin(Conversion& conversion, const WalkLimits& limits) {
  WalkOptions options = WalkOptionsOf(conversion);
  options.mostRuns = limits.mostPairs;
  if (limits.goOnAfterUnheard) {
    options.unheardEnd = [&](size_t row) { return limits.goOnAfterUnheard(conversion.table.rows[row].origin); };
  }
  WalkResult walk = Walk(conversion.table, conversion.settings.mode, options);
  const bool whole = !walk.stoppedEarly;
  TakeWalk(conversion, std::move(walk));
  return whole;
}

// The runs are moved out, so another merge needs a new walk first.
void MergeSteps(Conversion& conversion, Progress& progress) { conversion.channel = MergeRuns(std::move(conversion.runs), progress); }

Result<Conversion> Convert(const Listing& listing, const ConversionSettings& settings, ConversionProgress& progress) {
  if (std::optional<Error> refusal = CheckSettings(settings)) return *refusal;
  progress.stage("import");
  return ConvertRows(CollectNoteRows(listing, settings.tracks), settings, progress);
}

// CheckSteps sits between SetTempos, whose tempo it reads, and PrepareSteps, which would replace
// the milliseconds it judges the notes by. A stop during the walk is not an error: the conversion
// is still merged and returned, with `stop` set.
Result<Conversion> ConvertRows(NoteTable rows, const ConversionSettings& settings, ConversionProgress& progress,
                               bool keepNotes) {
  if (std::optional<Error> refusal = CheckSettings(settings)) return *refusal;
  Conversion conversion;
  conversion.settings = settings;
  conversion.table = std::move(rows);
  SortNotes(conversion);
  if (std::optional<Error> refusal = CheckNotesBeforeTimeline(conversion)) return *refusal;
  if (std::optional<Error> refusal = CheckSection(conversion.table, settings.section)) return *refusal;
  TakeSection(conversion);
  SetTempos(conversion);
  if (std::optional<Error> refusal = CheckSteps(conversion)) return *refusal;
  progress.stage("PrepareTimeline");
  PrepareSteps(conversion, keepNotes);
  if (std::optional<Error> refusal = CheckLengthAfterTimeline(conversion)) return *refusal;
  progress.stage("ConvertData");
  ReduceSteps(conversion, progress);
  progress.stage("OptimizeData");
  MergeSteps(conversion, progress);
  return conversion;
}

Result<Conversion> Convert(const Listing& listing, const ConversionSettings& settings) {
  UnwatchedConversion unwatched;
  return Convert(listing, settings, unwatched);
}

std::string DataSizeText(const Channel& channel) { return PlainDecimal(static_cast<double>(channel.dataSize())) + " octets"; }

}  // namespace tonkari
