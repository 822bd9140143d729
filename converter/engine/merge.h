// From one name per step to the channel: runs of equal names merged into
// (note, duration) pairs of at most 255 steps.
#pragma once

#include "engine/channel.h"
#include "engine/progress.h"
#include "engine/walk.h"

namespace tonkari {

// Merges each run of equal consecutive steps into pairs; a run longer than
// 255 steps becomes pairs of 255 and one of the rest. Advances `progress`
// after every step from the second on (its number from 1).
Channel MergeRuns(const StepTable& steps, Progress& progress = Unwatched());

}  // namespace tonkari
