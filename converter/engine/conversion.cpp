#include "engine/conversion.h"

#include "core/numbers.h"
#include "engine/merge.h"
#include "engine/roll.h"
#include "engine/timeline.h"

namespace tonkari {
namespace {

// Progress of a conversion that nobody watches.
class UnwatchedConversion final : public ConversionProgress {
 public:
  void stage(std::string_view) override {}
};

}  // namespace

bool ConversionSettings::sameChannel(const ConversionSettings& other) const {
  return tracks == other.tracks && division == other.division && addOctaves == other.addOctaves &&
         mode == other.mode && section == other.section;
}

void CollectNotes(Conversion& conversion, const Listing& listing, Progress& progress) {
  conversion.table = CollectNoteRows(listing, conversion.settings.tracks, progress);
}

void SortNotes(Conversion& conversion) { SortNoteTable(conversion.table); }

std::optional<Error> CheckNotes(const Conversion& conversion) {
  return CheckNoteTable(conversion.table, conversion.settings.division);
}

void TakeSection(Conversion& conversion) {
  const Section& section = conversion.settings.section;
  conversion.sectionStartMs = SectionStartMs(conversion.table, section);
  CutSection(conversion.table, section);
}

void SetTempos(Conversion& conversion) {
  conversion.midiTempo = conversion.table.empty() ? 0 : conversion.table.rows.front().octave;
  conversion.tonkariTempo = TonkariTempo(conversion.midiTempo, conversion.settings.division);
  const Result<double> stepMs = StepMs(conversion.tonkariTempo);
  conversion.stepMs = stepMs ? *stepMs : 0;
}

void PrepareSteps(Conversion& conversion) {
  conversion.notes = conversion.table;
  conversion.lost = PrepareTimeline(conversion.table, conversion.settings.division);
}

void ReduceSteps(Conversion& conversion, Progress& progress) {
  WalkResult walk = Walk(conversion.table, conversion.settings.mode, conversion.settings.addOctaves, progress);
  conversion.steps = std::move(walk.steps);
  conversion.sounding = std::move(walk.sounding);
  conversion.heard = CountHeard(conversion.notes, conversion.table, walk.heard);
  conversion.stop = std::move(walk.stop);
}

void MergeSteps(Conversion& conversion, Progress& progress) { conversion.channel = MergeRuns(conversion.steps, progress); }

Result<Conversion> Convert(const Listing& listing, const ConversionSettings& settings, ConversionProgress& progress) {
  if (std::optional<Error> refusal = CheckDivision(settings.division)) return *refusal;
  Conversion conversion;
  conversion.settings = settings;
  progress.stage("import");
  CollectNotes(conversion, listing);
  SortNotes(conversion);
  if (std::optional<Error> refusal = CheckNotes(conversion)) return *refusal;
  if (std::optional<Error> refusal = CheckSection(conversion.table, settings.section)) return *refusal;
  TakeSection(conversion);
  SetTempos(conversion);
  progress.stage("PrepareTimeline");
  PrepareSteps(conversion);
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
