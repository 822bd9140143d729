// Fit: the settings whose channel a player file takes and that keep the most
// of the song, searched over the PolyNotes modes, the divisions of duration,
// the arpeggio times, separated repeats and the octave shift.
#pragma once

#include <string>
#include <vector>

#include "engine/conversion.h"
#include "engine/listing.h"
#include "engine/progress.h"
#include "engine/result.h"

namespace tonkari {

// The divisions of duration Fit tries, finest first.
const std::vector<double>& FitDivisions();

// The arpeggio times Fit tries, in ms, shortest first.
const std::vector<int>& FitArpeggioTimes();

// How many settings Fit weighs on a whole song with these divisions: the
// end of its progress (a shorter section, when needed, takes more).
int FitTries(const std::vector<double>& divisions = FitDivisions());

// The notes of a note table (in the listing's ms) that are on the top line
// at some moment: the highest sounding note of all its tracks (equal
// pitches: the lower track number, then the note that comes first).
std::vector<bool> TopLineNotes(const NoteTable& table);

struct FitChoice {
  ConversionSettings settings;  // `start`'s tracks and format, with what Fit chose
  bool shortened = false;       // no setting fits the whole song (from From): To was chosen
};

// The settings, converted by Convert, whose channel a player file takes (at
// most kPlayerDataBytes, every name in the player's note header): of all
// modes, the divisions given (finest first), the arpeggio times, repeats
// separated or not, each with the whole octave shift nearest to `start`'s
// that names every note played, on `start`'s tracks and section. Keeps the
// one that hears the most notes of the top line, then the most notes, then
// has the finest division, then plays notes whole (Highest note, Arpeggio
// from the shortest time, Lowest note before the others); with repeats
// separated when that loses no note and still fits. When none fits, the same
// on the longest section from From that one fits (To to a tenth of a second).
// Advances `progress` for every setting weighed (from 1). An error when the
// song cannot be converted at all, or no section of it fits.
Result<FitChoice> Fit(const Listing& listing, const ConversionSettings& start, Progress& progress = Unwatched(),
                      const std::vector<double>& divisions = FitDivisions());
// The same from the rows of the chosen tracks as CollectNoteRows gives them.
Result<FitChoice> Fit(NoteTable rows, const ConversionSettings& start, Progress& progress = Unwatched(),
                      const std::vector<double>& divisions = FitDivisions());

// The line that tells what Fit chose, from the conversion of its settings:
// "Fit: Highest note, division 6, octaves 1, repeats separated: 41,380
// bytes, 2,540 of 2,616 notes heard", with the arpeggio time after the
// Arpeggio mode, "from S s" and "to S s" when the section has them, and what
// was cut when the whole song does not fit.
std::string FitLine(const Conversion& conversion, bool shortened);

}  // namespace tonkari
