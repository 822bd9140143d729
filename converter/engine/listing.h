// The event listing that the MIDI-to-text tool writes: its event lines, and
// the tracks they belong to.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/progress.h"
#include "engine/result.h"

namespace tonkari {

// The event lines of a listing (its two header lines dropped), in file
// order, kept in one buffer: a listing may hold millions of short lines.
class Listing {
 public:
  void append(std::string_view line);
  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // Line `index`, from 0, without its line end.
  std::string_view line(size_t index) const { return std::string_view(text_).substr(lines_[index].begin, lines_[index].size); }
  void clear();

 private:
  friend Result<Listing> ReadListing(std::istream& in);
  struct Span {
    size_t begin, size;
  };
  std::string text_;
  std::vector<Span> lines_;  // where each line lies in text_
};

// The message of a song that gives no listing.
inline constexpr std::string_view kNotValidMessage = "The selected file is not valid, want try again.";

// Reads a listing: two header lines, dropped, then every event line; lines
// end with CR LF or LF alone. An error when the text has fewer than two
// lines or cannot be read to its end.
Result<Listing> ReadListing(std::istream& in);

// The tracks of a listing's lines in order of first appearance; a track's
// text is its track field read as a number ("01" and "1" with a TAB give "1").
class TrackOrder {
 public:
  // The index (from 0) of the line's track among those met so far; a track
  // not met before takes the next index.
  size_t indexOf(std::string_view line);
  const std::vector<std::string>& tracks() const { return tracks_; }
  std::vector<std::string> release() { return std::move(tracks_); }

 private:
  std::vector<std::string> tracks_;
  std::unordered_map<std::string, size_t> indices_;
  // Lines of one track come in long runs: a field like the last one's is
  // the last one's track.
  std::string lastField_;
  size_t last_ = 0;
};

// The text of every track of the listing once, in order of first
// appearance ("3", "1", "2"); advances `progress` after every line (from 1).
std::vector<std::string> ListTracks(const Listing& listing, Progress& progress = Unwatched());

}  // namespace tonkari
