#include "engine/merge.h"

namespace tonkari {
namespace {

constexpr int kLongestPair = 255;

// Appends a run of `length` steps of `note` as pairs of at most 255 steps.
void AddRun(Channel& channel, uint32_t note, int length) {
  for (int full = length / kLongestPair; full > 0; --full) channel.pairs.push_back({note, kLongestPair});
  if (const int rest = length % kLongestPair; rest > 0) channel.pairs.push_back({note, rest});
}

}  // namespace

Channel MergeRuns(const StepTable& steps, Progress& progress) {
  Channel channel;
  channel.names = steps.names;
  if (steps.empty()) return channel;
  channel.pairs.reserve(steps.size());  // at most one pair per step
  uint32_t current = steps.steps.front();
  int length = 1;
  for (size_t i = 1; i < steps.size(); ++i) {
    const uint32_t note = steps.steps[i];
    if (note == current) {
      ++length;
    } else {
      AddRun(channel, current, length);
      length = 1;
      current = note;
    }
    progress.advance(static_cast<int>(i + 1));
  }
  AddRun(channel, current, length);
  return channel;
}

}  // namespace tonkari
