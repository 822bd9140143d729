/*
 * Turns a conversion's outcome into figures and messages: it counts the notes heard, words one
 * unheard note as a line, and checks a finished channel against what the player takes. The rows
 * CountHeard lists as unheard index the table before the timeline, so UnheardLine needs that same
 * table, not the prepared one. An empty list from ChannelWarnings means both checks passed.
 */
#include "engine/figures.h"

#include <array>
#include <cmath>

#include "core/numbers.h"

namespace tonkari {

HeardNotes CountHeard(size_t rowsBefore, const NoteTable& prepared, const std::vector<bool>& heard) {
  // What became of each row before the timeline: a row the prepared table
  // does not hold was a lost note.
  enum Fate : uint8_t { kLost, kTempo, kUnheard, kHeard };
  // Rows are overwritten only through `origin`, so a dropped one stays kLost: four rows with
  // prepared origins 0, 1 and 3 leave row 2 lost.
  std::vector<Fate> fates(rowsBefore, kLost);
  for (size_t i = 0; i < prepared.size(); ++i) {
    const NoteRow& row = prepared.rows[i];
    if (row.origin >= fates.size()) continue;
    // A row beyond the end of `heard` counts as unheard, so an empty `heard` gives "0 of N".
    fates[row.origin] = row.isTempo() ? kTempo : i < heard.size() && heard[i] ? kHeard : kUnheard;
  }
  HeardNotes figures;
  for (size_t i = 0; i < fates.size(); ++i) {
    const Fate fate = fates[i];
    figures.notes += fate != kTempo;
    figures.heard += fate == kHeard;
    // Ascending order matters: NamingShift in fit.cpp passes through this list once, beside the
    // rows.
    if (fate == kLost || fate == kUnheard) figures.unheard.push_back(static_cast<uint32_t>(i));
  }
  return figures;
}

std::string HeardText(const HeardNotes& heard) {
  return std::to_string(heard.heard) + " of " + std::to_string(heard.notes);
}

std::string UnheardLine(const NoteTable& before, uint32_t row, double addOctaves, double songMsPerListingMs,
                        std::string_view trackName, double startMs) {
  // `row` is not checked here: it must be below before.size().
  const NoteRow& note = before.rows[row];
  const auto songMs = [&](double listingMs) { return PlainDecimal(std::round(listingMs * songMsPerListingMs)); };
  std::string track = "track " + before.track(note);
  if (!trackName.empty()) track += " (" + std::string(trackName) + ")";
  // The start is shifted before scaling and rounded last: (625 + 1000) * 120 / 72 gives 2708.
  return songMs(note.start + startMs) + " ms, " + track + ", " + std::string(before.action(note)) +
         PlainDecimal(note.octave + addOctaves) + ", " + songMs(note.length) + " ms";
}

bool IsPlayerNoteName(std::string_view name) {
  if (name == "pause") return true;
  static constexpr std::array<std::string_view, 12> kBases = {"_c", "_cd", "_d", "_dd", "_e", "_f",
                                                              "_fd", "_g", "_gd", "_a", "_ad", "_b"};
  for (std::string_view base : kBases) {
    // A matching base does not settle it: "_cd4" also starts with "_c", leaving "d4", and is
    // accepted only at "_cd".
    if (!name.starts_with(base)) continue;
    const std::string_view octave = name.substr(base.size());
    for (int o = 0; o <= 10; ++o) {
      // Comparing with the written number refuses "05", "5.5" and an empty octave.
      if (octave == std::to_string(o)) return true;
    }
  }
  return false;
}

std::vector<std::string> ChannelWarnings(const Channel& channel) {
  std::vector<std::string> warnings;
  if (channel.dataSize() > kPlayerDataBytes) {
    warnings.push_back("The channel takes " + std::to_string(channel.dataSize()) + " bytes, more than the " +
                       std::to_string(kPlayerDataBytes) +
                       " a player file holds: a larger division of duration, fewer tracks, or the first or last "
                       "note mode make it smaller.");
  }
  // Each name is checked once; a channel has few names and many pairs.
  std::vector<bool> named(channel.names.size());
  for (size_t i = 0; i < channel.names.size(); ++i) named[i] = IsPlayerNoteName(channel.names[i]);
  size_t unnamed = 0;
  std::string_view first;
  for (const ChannelPair& pair : channel.pairs) {
    // Counts pairs, not distinct names: a bad name played twice adds 2.
    if (named[pair.note]) continue;
    if (unnamed++ == 0) first = channel.note(pair);
  }
  if (unnamed > 0) {
    warnings.push_back(std::to_string(unnamed) + (unnamed == 1 ? " note of the channel has a name" : " notes of the channel have names") +
                       " that the player's notes.h does not define, the first " + std::string(first) +
                       ": change \"Add octaves:\" to build a player file from it.");
  }
  return warnings;
}

}  // namespace tonkari
