// A section of the song to convert: from one time to another, in seconds of
// the song's real time.
#pragma once

#include <optional>
#include <string_view>

#include "engine/note_table.h"
#include "engine/result.h"

namespace tonkari {

struct Section {
  double fromSeconds = 0;
  std::optional<double> toSeconds;  // none: to the end of the song

  bool whole() const { return fromSeconds == 0 && !toSeconds; }
  bool operator==(const Section&) const = default;
};

// Reads the texts of From and To, seconds with decimals allowed ("95.5");
// an empty text is the start (From) or the end (To) of the song. An error
// for a text that is not such a number, and for To not after From.
Result<Section> ReadSection(std::string_view from, std::string_view to);

// Listing ms per second of real time: the listing counts time at 120 beats
// per minute of the opening tempo (row 1's, which must not be empty).
double ListingMsPerSecond(const NoteTable& table);

// How long the song of this note table lasts: the end of its last note, in
// seconds of real time. The table is in the listing's ms, which count time
// at 120 beats per minute of the opening tempo (row 1's).
double SongSeconds(const NoteTable& table);

// Where the section starts in the listing's ms of this table, rounded to a
// whole ms.
double SectionStartMs(const NoteTable& table, const Section& section);

// Why the section cannot be taken from this song: From at or past its end,
// or To past it.
std::optional<Error> CheckSection(const NoteTable& table, const Section& section);

// Cuts a note table in the listing's ms (not yet prepared) to the section:
// notes that end at or before From, and rows that start at or after To, are
// left out; notes crossing an edge are cut at it; every time then counts
// from From. A tempo change before From takes effect at From; row 1, when
// it is the opening tempo, stays as it is.
void CutSection(NoteTable& table, const Section& section);

}  // namespace tonkari
