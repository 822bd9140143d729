/*
 * Holds a listing as one text buffer plus the place of each event line, and numbers the tracks
 * those lines name. Reading fills the buffer first and then records the lines; listing the tracks
 * passes each line through a TrackOrder and takes the collected names at the end.
 */
#include "engine/listing.h"

#include <algorithm>

#include "core/numbers.h"
#include "engine/listing_fields.h"

namespace tonkari {

void Listing::append(std::string_view line) {
  // The offset must be taken before the text grows; offsets also stay valid when the buffer moves.
  lines_.push_back({text_.size(), line.size()});
  text_ += line;
}

void Listing::clear() {
  text_.clear();
  lines_.clear();
}

Result<Listing> ReadListing(std::istream& in) {
  // The whole text at once, then its lines where they lie.
  // Read in blocks: istream::read turns a failing buffer into the bad bit.
  Listing listing;
  // A file says its size: the text then takes its memory once.
  const std::istream::pos_type start = in.tellg();
  if (start != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
    const std::istream::pos_type end = in.tellg();
    if (end > start) listing.text_.reserve(static_cast<size_t>(end - start));
    in.seekg(start);
  }
  // A stream that cannot seek may be left with the fail bit, which would stop the reading below;
  // only the bad bit is kept.
  in.clear(in.rdstate() & std::ios::badbit);
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) listing.text_.append(block, static_cast<size_t>(in.gcount()));
  if (in.bad()) return Error{"the listing could not be read to its end"};
  const std::string_view text = listing.text_;
  listing.lines_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t headers = 0;
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find('\n', begin);
    // The next start is fixed before the CR is cut: in "a\r\nb" the first line is 1 long and the
    // next begins at 3.
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    if (end > begin && text[end - 1] == '\r') --end;
    if (headers < 2) ++headers;
    else listing.lines_.push_back({begin, end - begin});
    begin = next;
  }
  if (headers < 2) return Error{"the listing has fewer than two lines"};
  return listing;
}

size_t TrackOrder::indexOf(std::string_view line) {
  const std::string_view field = TrackField(line);
  // Before the first track the remembered field is empty, so an empty field would match it and
  // return an index with no track.
  if (tracks_.empty() || field != lastField_) {
    std::string track = PlainDecimal(LeadingNumber(field));
    const auto [at, added] = indices_.emplace(track, tracks_.size());
    if (added) tracks_.push_back(std::move(track));
    last_ = at->second;
    lastField_.assign(field);
  }
  return last_;
}

std::vector<std::string> ListTracks(const Listing& listing, Progress& progress) {
  TrackOrder order;
  for (size_t i = 0; i < listing.size(); ++i) {
    order.indexOf(listing.line(i));
    progress.advance(static_cast<int>(i + 1));
  }
  return order.release();
}

}  // namespace tonkari
