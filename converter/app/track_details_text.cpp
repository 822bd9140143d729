/*
 * Collects the known parts of a track's details in order, then joins them with a separator.
 */
#include "app/track_details_text.h"

#include <vector>

namespace tonkari {

std::string TrackDetailsText(const TrackDetails* details) {
  if (!details) return {};
  std::vector<std::string> parts;
  if (details->role != TrackRole::kNone) {
    std::string role(RoleWord(details->role));
    // Only right for a first letter from a to z: 'm' - 'a' + 'A' gives 'M'.
    role.front() = static_cast<char>(role.front() - 'a' + 'A');
    parts.push_back(role + " track");
  }
  if (!details->name.empty()) parts.push_back(details->name);
  if (!details->instrument.empty()) parts.push_back(details->instrument);
  std::string notes = std::to_string(details->notes) + (details->notes == 1 ? " note" : " notes");
  if (details->notes > 0) notes += ", " + details->lowest + "\u2013" + details->highest;
  parts.push_back(notes);
  std::string text;
  // The separator goes before each part but the first, so skipped parts leave no stray dots.
  for (const std::string& part : parts) text += (text.empty() ? "" : " \u00b7 ") + part;
  return text;
}

}  // namespace tonkari
