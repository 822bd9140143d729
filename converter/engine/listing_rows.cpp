#include "engine/listing_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "core/numbers.h"
#include "engine/listing_fields.h"

namespace tonkari {
namespace {

// Gives every distinct action text one index in `actions`.
class ActionIndex {
 public:
  explicit ActionIndex(std::vector<std::string>& actions) : actions_(actions) {
    for (size_t i = 0; i < actions.size(); ++i) known_.emplace(actions[i], static_cast<uint32_t>(i));
  }
  uint32_t operator()(std::string_view action) {
    const auto found = known_.find(std::string(action));
    if (found != known_.end()) return found->second;
    const auto index = static_cast<uint32_t>(actions_.size());
    actions_.emplace_back(action);
    known_.emplace(action, index);
    return index;
  }

 private:
  std::vector<std::string>& actions_;
  std::unordered_map<std::string, uint32_t> known_;
};

// The row of a line's fields, its track left unset and its action's index
// in `origin`: a listing may hold more action texts than a row's action
// field, and a table of the chosen tracks needs only its own.
NoteRow RowOf(const EventFields& fields, ActionIndex& actions) {
  NoteRow row;
  row.start = fields.start;
  row.octave = fields.octave;
  if (fields.tempo) {
    row.kind = RowKind::kTempo;
    return row;
  }
  row.kind = RowKind::kNote;
  row.length = fields.length;
  row.origin = actions(fields.action);
  row.end = RoundTo15Digits(row.start + row.length);
  return row;
}

}  // namespace

ListingRows::ListingRows(const Listing& listing) { read(listing, nullptr); }

ListingRows::ListingRows(const Listing& listing, const std::vector<std::string>& only) { read(listing, &only); }

void ListingRows::read(const Listing& listing, const std::vector<std::string>* only) {
  std::vector<double> wanted;
  if (only) {
    for (const std::string& track : *only) wanted.push_back(LeadingNumber(track));
  }
  ActionIndex actions(actions_);
  std::string scratch;  // reused for every line
  EventFields fields;
  size_t last = 0;  // lines of one track come in long runs
  for (size_t i = 0; i < listing.size(); ++i) {
    const std::string_view line = listing.line(i);
    const double number = TrackOfLine(line);
    // A track field that reads as no number is no chosen track's.
    if (std::isnan(number)) continue;
    if (only && std::find(wanted.begin(), wanted.end(), number) == wanted.end()) continue;
    if (!ReadEvent(line, scratch, fields)) continue;
    if (last >= tracks_.size() || tracks_[last].number != number) {
      const auto known = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.number == number; });
      last = static_cast<size_t>(known - tracks_.begin());
      if (known == tracks_.end()) tracks_.push_back({number, {}});
    }
    tracks_[last].rows.push_back(RowOf(fields, actions));
  }
}

const ListingRows::Track* ListingRows::find(double number) const {
  const auto known = std::find_if(tracks_.begin(), tracks_.end(), [&](const Track& t) { return t.number == number; });
  return known == tracks_.end() ? nullptr : &*known;
}

NoteTable ListingRows::collect(const std::vector<std::string>& tracks, Progress& progress) const {
  NoteTable table;
  table.tracks = tracks;
  std::vector<const Track*> chosen;
  size_t rows = 0;
  for (const std::string& track : tracks) {
    chosen.push_back(find(LeadingNumber(track)));
    if (chosen.back()) rows += chosen.back()->rows.size();
  }
  table.rows.reserve(rows);
  static const std::vector<NoteRow> kNoRows;
  // Index of each action here in the table's actions, given at its first row.
  constexpr uint32_t kNotYet = std::numeric_limits<uint32_t>::max();
  std::vector<uint32_t> action(actions_.size(), kNotYet);
  action[0] = 0;  // the empty text, entry 0 of both
  for (size_t k = 0; k < chosen.size(); ++k) {
    for (const NoteRow& row : chosen[k] ? chosen[k]->rows : kNoRows) {
      NoteRow& taken = table.rows.emplace_back(row);
      // Indices past a row's fields are cut: CheckNoteRows refuses such a table.
      taken.track = static_cast<uint8_t>(k);
      taken.origin = 0;
      uint32_t& index = action[row.origin];
      if (index == kNotYet) {
        index = static_cast<uint32_t>(table.actions.size());
        table.actions.push_back(actions_[row.origin]);
      }
      taken.action = static_cast<uint16_t>(index);
    }
    progress.advance(static_cast<int>(k));
  }
  return table;
}

}  // namespace tonkari
