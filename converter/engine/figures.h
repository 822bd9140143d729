// Figures that tell what a conversion kept: which notes are heard, and what
// a player file cannot take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/channel.h"
#include "engine/note_table.h"

namespace tonkari {

// The notes of the chosen tracks (the note rows before the timeline, lost
// notes included) and which of them some step of the channel plays.
struct HeardNotes {
  size_t notes = 0;
  size_t heard = 0;
  std::vector<uint32_t> unheard;  // their rows in the table before the timeline, in order
};

// `heard` is the walk's, by row of the prepared table; the note table had
// `rowsBefore` rows before the timeline was prepared, and those that the
// prepared table no longer holds were lost notes.
HeardNotes CountHeard(size_t rowsBefore, const NoteTable& prepared, const std::vector<bool>& heard);

// "N of M".
std::string HeardText(const HeardNotes& heard);

// One unheard note of `before`: start and length in whole ms of the real
// song (listing ms times `songMsPerListingMs`; `startMs`, where the table's
// time 0 lies in the listing, added to the start), track
// with its name when it has one, and note name (with the octave shift the
// channel's names carry): "1042 ms, track 2 (Violin), _cd5, 250 ms".
std::string UnheardLine(const NoteTable& before, uint32_t row, double addOctaves, double songMsPerListingMs,
                        std::string_view trackName, double startMs = 0);

// The most bytes of data a player file holds.
inline constexpr size_t kPlayerDataBytes = 65512;

// Whether the player's note header names this note: "pause", or "_" with a
// note letter, an optional "d" and an octave from 0 to 10 ("_cd4", "_b10").
bool IsPlayerNoteName(std::string_view name);

// What keeps a channel from a player file, one sentence each: data larger
// than a player file holds, notes that the player's note header does not name.
std::vector<std::string> ChannelWarnings(const Channel& channel);

}  // namespace tonkari
