// The steps from the listing to the note table: the tracks of the listing
// and their details (SeekTracks) and the note table of the chosen tracks (ChangeDataFormat,
// CreateTrackList).
#include <algorithm>

#include "app/form1.h"
#include "engine/listing_fields.h"

namespace tonkari {

std::string Form1::ExtractData(int16_t debut, std::string_view text_) {
  if (debut < 1) return {};
  return std::string(Token(static_cast<size_t>(debut), text_));
}

void Form1::SeekTracks() {
  if (list1.empty()) return;
  beginProgress("Seek number of tracks available...", 0, static_cast<int>(list1.size()), 0);
  FormProgress progress(*this);
  // One pass finds the tracks and their details, in the same order.
  trackDetails = ListTrackDetails(list1, progress);
  for (const TrackDetails& details : trackDetails) {
    const auto& listed = Combo1.items();
    if (std::find(listed.begin(), listed.end(), details.track) == listed.end()) Combo1.add(details.track);
  }
  endProgress();
}

void Form1::ChangeDataFormat() {
  lblprogress.caption = "Change of the format of processing data...";
  progressBar.min = 0;
  progressBar.value = 0;
  progressBar.max = Combo1.count();
  ClearTrackList();
  FormProgress progress(*this);
  // Combo1 holds the tracks to convert; their rows were read from list1 once.
  conversion.settings.tracks = Combo1.items();
  conversion.table = listingRows().collect(conversion.settings.tracks, progress);
  endProgress();
}

void Form1::ClearTrackList() { list2 = {}; }

void Form1::CreateTrackList() {
  if (list1.empty()) return;
  const int rows = static_cast<int>(list2.size());
  beginProgress("Create the list of the data tracks...", 0, rows, 0);
  SortNotes(conversion);
  stepProgress(rows);
  endProgress();
}

}  // namespace tonkari
