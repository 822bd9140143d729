// A MIDI file read in this process by midinote's reader and listing rules:
// its tracks, their details and the rows of their note and tempo lines, the
// values that the listing's text would give, with no text written or read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/note_table.h"
#include "engine/sort_order.h"
#include "engine/track_details.h"

namespace tonkari {

class SongImport {
 public:
  // The track texts in listing order ("1", "2", "10"), as ListTracks gives them.
  const std::vector<std::string>& tracks() const { return tracks_; }
  // As ListTrackDetails gives them (none when the song was read without
  // them); worked out on the first call, since the roles take a pass over
  // every note.
  const std::vector<TrackDetails>& details();
  bool empty() const { return tracks_.empty(); }

  // The rows of `chosen` (track texts, in the order of the conversion list),
  // as CollectNoteRows gives them from the listing: grouped by track in that
  // order and, within a track, in listing order; not yet sorted.
  NoteTable collectRows(const std::vector<std::string>& chosen) const;
  // The same in time order, as SortNoteTable puts them, taking the rows
  // read (merged in place when `chosen` names no track twice): a later call
  // gives no rows.
  NoteTable takeRows(const std::vector<std::string>& chosen);

 private:
  friend std::optional<SongImport> ImportSong(const std::string& song, bool withDetails);

  // The rows of each track of `chosen`: none for a track not read.
  std::vector<IndexRange> chosenRows(const std::vector<std::string>& chosen) const;
  // Lets the rows go: the tracks keep no rows.
  void release();

  std::vector<std::string> tracks_;
  TrackDetailsBuilder builder_;                       // what the lines told of each track
  std::optional<std::vector<TrackDetails>> details_;  // once worked out
  // Where each track's rows start in rows_, in the order of tracks_, and
  // where the last track's end.
  std::vector<uint32_t> trackStarts_{0};
  // The rows of every track, one track after the other; a note row's action
  // holds its key's pitch class (0 for c) until collectRows names it.
  std::vector<NoteRow> rows_;
};

// Reads `song` as the work folder's midinote would and prints on standard
// error what midinote prints: its WARNING lines and, when it refuses the
// file, its ERROR line (and then gives nothing). Without details, the tracks'
// details are not gathered, which spares a record of every note.
std::optional<SongImport> ImportSong(const std::string& song, bool withDetails = true);

}  // namespace tonkari
