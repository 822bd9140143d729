#include "engine/listing.h"

#include <unordered_set>

#include "core/numbers.h"
#include "engine/listing_fields.h"

namespace tonkari {

void Listing::append(std::string_view line) {
  text_ += line;
  ends_.push_back(text_.size());
}

std::string_view Listing::line(size_t index) const {
  const size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(begin, ends_[index] - begin);
}

void Listing::clear() {
  text_.clear();
  ends_.clear();
}

bool ReadListingLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

Result<Listing> ReadListing(std::istream& in) {
  std::string line;
  if (!ReadListingLine(in, line) || !ReadListingLine(in, line)) {
    return Error{"the listing has fewer than two lines"};
  }
  Listing listing;
  while (ReadListingLine(in, line)) listing.append(line);
  if (in.bad()) return Error{"the listing could not be read to its end"};
  return listing;
}

std::vector<std::string> ListTracks(const Listing& listing, Progress& progress) {
  std::vector<std::string> tracks;
  std::unordered_set<std::string> listed;
  // Lines of one track come in long runs: a field like the last one's is
  // already listed.
  std::string_view lastField;
  for (size_t i = 0; i < listing.size(); ++i) {
    const std::string_view field = TrackField(listing.line(i));
    if (i == 0 || field != lastField) {
      std::string track = PlainDecimal(LeadingNumber(field));
      if (listed.insert(track).second) tracks.push_back(std::move(track));
      lastField = field;
    }
    progress.advance(static_cast<int>(i + 1));
  }
  return tracks;
}

}  // namespace tonkari
