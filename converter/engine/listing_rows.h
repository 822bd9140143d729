// The note and tempo rows of a listing's tracks, read from its lines once:
// the window reads them when a song's rows are first needed and then takes
// those of the chosen tracks at every conversion and roll, instead of
// reading the lines again.
#pragma once

#include <string>
#include <vector>

#include "engine/listing.h"
#include "engine/note_table.h"
#include "engine/progress.h"

namespace tonkari {

class ListingRows {
 public:
  ListingRows() = default;
  // The rows of every track of `listing`.
  explicit ListingRows(const Listing& listing);
  // The rows of the tracks `only` names (track texts) alone.
  ListingRows(const Listing& listing, const std::vector<std::string>& only);

  // What CollectNoteRows gives for these tracks: their rows grouped by track
  // in this order, in listing order within a track, each action text
  // indexed in order of first appearance. Advances `progress` after every
  // track (from 0).
  NoteTable collect(const std::vector<std::string>& tracks, Progress& progress = Unwatched()) const;

 private:
  struct Track {
    double number = 0;           // the track field read as a number
    std::vector<NoteRow> rows;   // `origin` indexes actions_; `track` and `action` are not set
  };
  void read(const Listing& listing, const std::vector<std::string>* only);
  const Track* find(double number) const;

  std::vector<Track> tracks_;          // in order of first appearance
  std::vector<std::string> actions_{""};  // as NoteTable::actions
};

}  // namespace tonkari
