#include "engine/timeline.h"

#include <array>
#include <functional>
#include <queue>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/numbers.h"

namespace tonkari {
namespace {

// A channel lives in a calculator variable of at most 65512 bytes:
// (65512 - 1) / 2 pairs of at most 255 steps each.
constexpr int kMaxChannelSteps = (65512 - 1) / 2 * 255;

struct Values {
  double length, start, end;
};

// New values of one row from 2 on (row 1 is never changed). A tempo row
// changes only its position and leaves `scale` with its tempo. Every value
// written is read back from its text: only 15 significant digits carry over.
Values PreparedValues(const NoteRow& row, TimelineScale& scale) {
  const double start = RoundTo15Digits(scale.divided(row.start));
  if (row.isTempo()) {
    scale.tempoRow(row.octave);
    return {row.length, start, row.end};
  }
  return {RoundTo15Digits(scale.rescaled(RoundTo15Digits(scale.divided(row.length)))),
          RoundTo15Digits(scale.rescaled(start)),
          RoundTo15Digits(scale.rescaled(RoundTo15Digits(scale.divided(row.end))))};
}

bool IsLost(const NoteRow& row, double length) { return row.isNote() && length == 0; }

bool IsUsableTempo(double tempo) {
  const double rounded = RoundHalfEven(tempo);
  return rounded != 0 && rounded >= std::numeric_limits<int16_t>::min() &&
         rounded <= std::numeric_limits<int16_t>::max();
}

// The first time (in the listing's ms) at which more than
// kMostSoundingNotes notes sound, a note sounding from its start up to its
// end. The rows come in order of their starts.
std::optional<double> CrowdedTime(const NoteTable& table) {
  if (table.size() <= static_cast<size_t>(kMostSoundingNotes)) return std::nullopt;
  // The ends of the notes sounding, soonest on top.
  std::priority_queue<double, std::vector<double>, std::greater<>> ends;
  for (const NoteRow& row : table.rows) {
    if (!row.isNote() || !(row.length > 0)) continue;
    while (!ends.empty() && ends.top() <= row.start) ends.pop();
    ends.push(row.start + row.length);
    if (ends.size() > static_cast<size_t>(kMostSoundingNotes)) return row.start;
  }
  return std::nullopt;
}

// Visits, in order, every row that survives the lost-note removal with this
// divisor, with its values once the timeline is prepared (row 1's as they
// are), without changing the table, until `visit` returns false.
template <typename Visit>
void VisitKeptRows(const NoteTable& table, double divisor, Visit visit) {
  if (table.empty()) return;
  TimelineScale scale(divisor, ReferenceTempo(table));
  const NoteRow& first = table.rows.front();
  if (!IsLost(first, first.length) && !visit(first, Values{first.length, first.start, first.end})) return;
  for (size_t i = 1; i < table.rows.size(); ++i) {
    const NoteRow& row = table.rows[i];
    const Values values = PreparedValues(row, scale);
    if (!IsLost(row, values.length) && !visit(row, values)) return;
  }
}

}  // namespace

void TimelineScale::tempoRow(double tempo) { current_ = RoundHalfEven(tempo); }

double TimelineScale::divided(double ms) const { return Truncate(ms / divisor_); }

double TimelineScale::rescaled(double value) const { return Truncate(value / (current_ / reference_)); }

double ReferenceTempo(const NoteTable& table) { return RoundHalfEven(table.rows.front().octave); }

int PrepareTimeline(NoteTable& table, double divisor) {
  if (table.empty()) return 0;
  int lost = 0;
  size_t kept = 0;  // the rows kept are moved up over the lost ones
  TimelineScale scale(divisor, ReferenceTempo(table));
  for (size_t i = 0; i < table.rows.size(); ++i) {
    NoteRow row = table.rows[i];
    row.origin = static_cast<uint32_t>(i);
    if (i != 0) {
      const Values values = PreparedValues(row, scale);
      row.start = values.start;
      row.length = values.length;
      row.end = values.end;
    }
    if (IsLost(row, row.length)) {
      ++lost;
    } else {
      table.rows[kept++] = row;
    }
  }
  table.rows.resize(kept);
  return lost;
}

double LastStepAfterTimeline(const NoteTable& table, double divisor) {
  double last = 0;
  VisitKeptRows(table, divisor, [&](const NoteRow& row, const Values& values) {
    last = row.isTempo() ? values.start : values.end;
    return true;
  });
  return RoundHalfEven(last);
}

bool AnyNoteAfterTimeline(const NoteTable& table, double divisor) {
  bool kept = false;
  // The first note kept ends the search: in a song that converts, it is
  // among the first rows.
  VisitKeptRows(table, divisor, [&](const NoteRow& row, const Values&) { return !(kept = row.isNote()); });
  return kept;
}

double LastStep(const NoteTable& table) {
  const NoteRow& last = table.rows.back();
  return RoundHalfEven(last.isTempo() ? last.start : last.end);
}

double TonkariTempo(double midiTempo, double division) { return RoundDown(midiTempo / (division / 3.0)); }

std::optional<Error> CheckDivision(double division) {
  if (!(division > 0)) return Error{"The division of duration must be a number greater than 0."};
  return std::nullopt;
}

std::optional<Error> CheckNoteRows(const NoteTable& table) {
  if (table.empty()) return Error{"The chosen tracks hold no note and no tempo: there is nothing to convert."};
  if (!table.indexable()) {
    return Error{"More than " + std::to_string(kMostTableTracks) + " tracks or " + std::to_string(kMostTableActions) +
                 " different note texts are chosen: they cannot be converted."};
  }
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const NoteRow& row = table.rows[i];
    if ((i == 0 || row.isTempo()) && !IsUsableTempo(row.octave)) {
      return Error{
          "A tempo of the chosen tracks is 0 or lies outside -32768 to 32767 beats per minute: "
          "it cannot be converted."};
    }
  }
  if (const std::optional<double> ms = CrowdedTime(table)) {
    return Error{"More than " + std::to_string(kMostSoundingNotes) + " notes sound at once at " + PlainDecimal(*ms) +
                 " ms of the song: it cannot be converted."};
  }
  return std::nullopt;
}

std::optional<Error> CheckSongLength(double midiTempo, double lastStep, double division) {
  if (!std::isfinite(TonkariTempo(midiTempo, division)) || !(lastStep <= kMaxChannelSteps)) {
    return Error{"The song is longer than a channel can hold (" + std::to_string(kMaxChannelSteps) +
                 " steps) at this division of duration: choose a larger division."};
  }
  return std::nullopt;
}

std::optional<Error> CheckNoteTable(const NoteTable& table, double division) {
  if (std::optional<Error> refusal = CheckNoteRows(table)) return refusal;
  return CheckSongLength(table.rows.front().octave, LastStepAfterTimeline(table, division), division);
}

}  // namespace tonkari
