/*
 * Keeps a walk's steps as run-length pairs while they are added and taken off at the end, then
 * moves them into a channel. The step total is updated with the pairs, and no pair is left at zero
 * length.
 */
#include "engine/merge.h"

#include <algorithm>
#include <utility>

namespace tonkari {

void StepRuns::append(uint32_t name, size_t count) {
  steps += count;
  if (!pairs.empty() && pairs.back().note == name) {
    // Fills the last pair first: 300 more steps on one of 200 make it 255, then a new pair of 245.
    ChannelPair& last = pairs.back();
    const size_t room = kLongestPair - static_cast<uint32_t>(last.duration);
    const size_t taken = std::min(count, room);
    last.duration += static_cast<uint32_t>(taken);
    count -= taken;
  }
  for (; count > 0; count -= std::min<size_t>(count, kLongestPair)) {
    pairs.push_back(ChannelPair::Of(name, static_cast<uint32_t>(std::min<size_t>(count, kLongestPair))));
  }
}

void StepRuns::shorten(size_t count) {
  steps -= count;
  while (count > 0) {
    ChannelPair& last = pairs.back();
    const auto duration = static_cast<size_t>(last.duration);
    // An equal duration falls through to the pop, so no empty pair stays.
    if (duration > count) {
      last.duration -= static_cast<uint32_t>(count);
      return;
    }
    count -= duration;
    pairs.pop_back();
  }
}

size_t StepRuns::lastRun(size_t most) const {
  size_t run = 0;
  for (auto pair = pairs.rbegin(); pair != pairs.rend() && pair->note == pairs.back().note && run < most; ++pair) {
    run += static_cast<size_t>(pair->duration);
  }
  // The last pair counted can overshoot: 145 + 255 = 400 gives 300 for a bound of 300.
  return std::min(run, most);
}

StepTable StepsOfPairs(const std::vector<std::string>& names, const std::vector<ChannelPair>& pairs) {
  StepTable table;
  table.names = names;
  for (const ChannelPair& pair : pairs) {
    table.steps.insert(table.steps.end(), static_cast<size_t>(pair.duration), pair.note);
  }
  return table;
}

Channel MergeRuns(StepRuns&& steps, Progress& progress) {
  if (steps.steps >= 2) progress.advance(static_cast<int>(steps.steps));
  Channel channel;
  channel.names = std::move(steps.names);
  channel.pairs = std::move(steps.pairs);
  // Moving leaves the step count as it was; this resets it and restores the "pause" name.
  steps = {};
  return channel;
}

}  // namespace tonkari
