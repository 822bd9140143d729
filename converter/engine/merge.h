// The steps of a walk, as the channel takes them: runs of one name, each of
// at most 255 steps, a longer run going on in the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/channel.h"
#include "engine/progress.h"

namespace tonkari {

// One name per step, the names kept once each.
struct StepTable {
  static constexpr uint32_t kPause = 0;

  std::vector<std::string> names{"pause"};  // distinct names; kPause is "pause"
  std::vector<uint32_t> steps;              // the name of each step, step 1 first

  size_t size() const { return steps.size(); }
  bool empty() const { return steps.empty(); }
  std::string_view name(size_t index) const { return names[steps[index]]; }  // index from 0
};

// The steps as the channel's pairs: each run of one name becomes pairs of
// 255 steps and one of the rest, built as the steps come.
struct StepRuns {
  static constexpr uint32_t kLongestPair = 255;

  std::vector<std::string> names{"pause"};  // distinct names; StepTable::kPause is "pause"
  std::vector<ChannelPair> pairs;
  size_t steps = 0;  // of all the pairs

  bool empty() const { return steps == 0; }
  // Appends `count` steps of `name`; one step is the walk's commonest
  // case, kept inline.
  void add(uint32_t name, size_t count) {
    if (count != 1) return append(name, count);
    ++steps;
    if (!pairs.empty() && pairs.back().note == name && pairs.back().duration < kLongestPair) {
      ++pairs.back().duration;
    } else {
      pairs.push_back(ChannelPair::Of(name, 1));
    }
  }
  // Takes `count` steps off the end, at most as many as the steps hold.
  void shorten(size_t count);
  // How many steps the steps end with of the name of the last, counted up
  // to `most`.
  size_t lastRun(size_t most) const;

 private:
  void append(uint32_t name, size_t count);
};

// The steps of pairs of these names, one name each: those of a walk's runs
// or of the channel made of them.
StepTable StepsOfPairs(const std::vector<std::string>& names, const std::vector<ChannelPair>& pairs);

// The channel of the steps, which it takes. Advances `progress` once, with
// the number of steps, when they are two or more.
Channel MergeRuns(StepRuns&& steps, Progress& progress = Unwatched());

}  // namespace tonkari
