#include "engine/conversion.h"

#include "core/numbers.h"
#include "engine/merge.h"
#include "engine/note_table.h"
#include "engine/timeline.h"

namespace tonkari {

Result<Conversion> Convert(const Listing& listing, const ConversionSettings& settings, const StageObserver& stage) {
  const auto begin = [&](std::string_view name) {
    if (stage) stage(name);
  };
  if (std::optional<Error> refusal = CheckDivision(settings.division)) return *refusal;
  begin("import");
  NoteTable table = BuildNoteTable(listing, settings.tracks);
  if (std::optional<Error> refusal = CheckNoteTable(table, settings.division)) return *refusal;
  if (std::optional<Error> refusal = CheckSection(table, settings.section)) return *refusal;
  const double sectionStartMs = SectionStartMs(table, settings.section);
  CutSection(table, settings.section);

  Conversion conversion;
  conversion.sectionStartMs = sectionStartMs;
  conversion.midiTempo = FirstOctaveText(table);
  conversion.tonkariTempo = PlainDecimal(TonkariTempo(LeadingNumber(conversion.midiTempo), settings.division));
  begin("PrepareTimeline");
  conversion.notes = table;
  conversion.lost = PrepareTimeline(table, settings.division);
  begin("ConvertData");
  WalkResult walk = Walk(table, settings.mode, settings.addOctaves);
  conversion.stop = std::move(walk.stop);
  conversion.heard = CountHeard(conversion.notes, table, walk.heard);
  begin("OptimizeData");
  conversion.channel = MergeRuns(walk.steps);
  return conversion;
}

std::string DataSizeText(const Channel& channel) { return PlainDecimal(static_cast<double>(channel.dataSize())) + " octets"; }

}  // namespace tonkari
