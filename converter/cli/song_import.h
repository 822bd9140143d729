// A MIDI file read in this process by midinote's reader and listing rules:
// its tracks, their details and the rows of their note and tempo lines, the
// values that the listing's text would give, with no text written or read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/note_table.h"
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

  // The rows of `chosen` (track texts, in the order of the conversion list)
  // as BuildNoteTable gives them from the listing: numbered, in time order.
  // The rows read are let go: a later call gives no rows.
  NoteTable takeRows(const std::vector<std::string>& chosen);

  // What one track's lines give the note table, as the import fills it.
  struct TrackRows {
    uint32_t begin = 0, end = 0;   // its notes in noteTimes_ and noteKeys_
    double bpm = 0;                // of its tempo row, the track's first row
    std::vector<uint8_t> pitches;  // the pitch classes (0 for c) in the order of their first note line
  };

 private:
  friend std::optional<SongImport> ImportSong(const std::string& song, bool withDetails);

  // The rows of each track of `chosen`: null for a track not read.
  std::vector<const TrackRows*> chosenTracks(const std::vector<std::string>& chosen) const;

  std::vector<std::string> tracks_;
  TrackDetailsBuilder builder_;                       // what the lines told of each track
  std::optional<std::vector<TrackDetails>> details_;  // once worked out
  std::vector<TrackRows> trackRows_;                  // in the order of tracks_; none once taken
  // The notes of every track, one track after the other and each track's in
  // time order: start and length in whole listing ms (NoteTime), and the key.
  std::vector<uint64_t> noteTimes_;
  std::vector<uint8_t> noteKeys_;
};

// Reads `song` as the work folder's midinote would and prints on standard
// error what midinote prints: its WARNING lines and, when it refuses the
// file, its ERROR line (and then gives nothing). Without details, the tracks'
// details are not gathered, which spares a record of every note.
std::optional<SongImport> ImportSong(const std::string& song, bool withDetails = true);

}  // namespace tonkari
