// The line of details a track list shows beside a track's number.
#pragma once

#include <string>

#include "engine/track_details.h"

namespace tonkari {

// "role · name · instrument · N notes, lowest–highest" ("Melody track ·
// Flute · ..."): the role, name and instrument only when known, the range
// only when the track has notes; empty for no details.
std::string TrackDetailsText(const TrackDetails* details);

}  // namespace tonkari
