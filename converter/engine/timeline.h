// From milliseconds to steps: the timeline preparation of the note table,
// and the checks that must hold before it runs.
#pragma once

#include <optional>

#include "engine/note_table.h"
#include "engine/result.h"

namespace tonkari {

// Turns positions and lengths from milliseconds into steps. Walking the
// rows from 2 on: every note row's values and every row's position are
// divided by the divisor and truncated; then every note row has its values
// divided by the ratio of the current tempo (that of the last tempo row
// passed) to the reference tempo and truncated again.
class TimelineScale {
 public:
  TimelineScale(double divisor, double referenceTempo)
      : divisor_(divisor), reference_(referenceTempo), current_(referenceTempo) {}

  // A tempo row: its rounded tempo rules the rows below it.
  void tempoRow(double tempo);
  // The division pass: ms / divisor, truncated.
  double divided(double ms) const;
  // The tempo pass on a value the division pass wrote.
  double rescaled(double value) const;

 private:
  double divisor_;
  double reference_;
  double current_;
};

// Reference tempo: row 1's "Octave", rounded to the nearest whole number.
double ReferenceTempo(const NoteTable& table);

// Divides and rescales every row but the first (see TimelineScale) and
// removes the notes whose length became 0 steps; returns how many were
// removed. Every row keeps its index before the preparation as its origin.
int PrepareTimeline(NoteTable& table, double divisor);

// The last step of the walk once the timeline is prepared with this
// divisor, worked out without changing the table: the end (a tempo row's
// position) of the last row that survives the lost-note removal, rounded
// to the nearest whole number; 0 when none survives.
double LastStepAfterTimeline(const NoteTable& table, double divisor);

// Whether a note survives the lost-note removal once the timeline is
// prepared with this divisor, worked out without changing the table.
bool AnyNoteAfterTimeline(const NoteTable& table, double divisor);

// The last step of a prepared table: the end of its last row, or the
// position of a tempo row, rounded to the nearest whole number.
double LastStep(const NoteTable& table);

// Tonkari tempo: the MIDI tempo over (division / 3), rounded down.
double TonkariTempo(double midiTempo, double division);

// Why a division of duration cannot be used, if it cannot.
std::optional<Error> CheckDivision(double division);

// The most notes that may sound at once: MIDI tells no more notes apart
// (16 channels of 128 keys), and the walk's work grows with them.
inline constexpr int kMostSoundingNotes = 2048;

// Why a note table cannot be converted with this division, if it cannot:
// no rows, a tempo of 0 or outside 16 bits, more than kMostSoundingNotes
// notes sounding at once, or a song longer than a channel can hold.
std::optional<Error> CheckNoteTable(const NoteTable& table, double division);

// CheckNoteTable but the song's length: no rows, a tempo, too many notes.
std::optional<Error> CheckNoteRows(const NoteTable& table);

// CheckNoteTable's check of the song's length, for a table that
// CheckNoteRows allowed, opening at `midiTempo` (row 1's "Octave"), whose
// timeline, prepared with this division, ends at `lastStep`
// (LastStepAfterTimeline).
std::optional<Error> CheckSongLength(double midiTempo, double lastStep, double division);

}  // namespace tonkari
