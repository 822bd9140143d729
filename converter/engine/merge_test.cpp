#include "engine/merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/conversion.h"

namespace tonkari {
namespace {

using Strings = std::vector<std::string>;

// The runs of these steps' names, each name kept once as the walk keeps them.
StepRuns Steps(const Strings& names) {
  StepRuns steps;
  for (const std::string& name : names) {
    const auto known = std::find(steps.names.begin(), steps.names.end(), name);
    steps.add(static_cast<uint32_t>(known - steps.names.begin()), 1);
    if (known == steps.names.end()) steps.names.push_back(name);
  }
  return steps;
}

Strings Repeat(const std::string& note, int times) { return Strings(static_cast<size_t>(times), note); }

TEST(MergeRuns, MergesRunsAndSplitsAt255) {
  struct Case {
    const char* what;
    Strings steps;
    Strings notes;
    std::vector<int> durations;
    // The expected sizes grow by two octets a pair, plus one: three pairs give 7.
    std::string size;
  };
  const std::vector<Case> cases = {
      {"runs", {"pause", "pause", "_c5", "_c5", "_c5", "_e5"}, {"pause", "_c5", "_e5"}, {2, 3, 1}, "7 octets"},
      {"single step", {"_c5"}, {"_c5"}, {1}, "3 octets"},
      {"separated equal notes stay apart", {"_c5", "_e5", "_c5"}, {"_c5", "_e5", "_c5"}, {1, 1, 1}, "7 octets"},
      {"case-sensitive", {"_c5", "_C5"}, {"_c5", "_C5"}, {1, 1}, "5 octets"},
      {"255", Repeat("_c5", 255), {"_c5"}, {255}, "3 octets"},
      {"256", Repeat("_c5", 256), Repeat("_c5", 2), {255, 1}, "5 octets"},
      {"510", Repeat("pause", 510), Repeat("pause", 2), {255, 255}, "5 octets"},
      {"600", Repeat("_c5", 600), Repeat("_c5", 3), {255, 255, 90}, "7 octets"},
  };
  for (const Case& c : cases) {
    const Channel channel = MergeRuns(Steps(c.steps));
    Strings notes;
    std::vector<int> durations;
    for (const ChannelPair& pair : channel.pairs) {
      notes.emplace_back(channel.note(pair));
      durations.push_back(pair.duration);
    }
    EXPECT_EQ(notes, c.notes) << c.what;
    EXPECT_EQ(durations, c.durations) << c.what;
    EXPECT_EQ(DataSizeText(channel), c.size) << c.what;
  }
}

TEST(MergeRuns, NoStepsGiveAnEmptyChannel) { EXPECT_TRUE(MergeRuns(StepRuns{}).empty()); }


// The walk's separation of a repeat takes steps off the end of a run and
// puts a pause there: across a pair of 255 steps too, the channel is the
// one the steps so changed merge into; the last run is counted up to a bound.
TEST(StepRuns, ShortenAndLastRun) {
  struct Case {
    const char* what;
    Strings steps;
    size_t paused;
    std::vector<int> durations;  // of the channel after the separation
    size_t lastRun;              // before it, counted up to 300
  };
  Strings across = Repeat("pause", 2);
  for (const std::string& note : Repeat("_c5", 260)) across.push_back(note);
  const std::vector<Case> cases = {
      {"within a pair", {"_e5", "_c5", "_c5", "_c5"}, 2, {1, 1, 2}, 3},
      {"across a pair", across, 10, {2, 250, 10}, 260},
      {"up to the bound", Repeat("_c5", 400), 1, {255, 144, 1}, 300},
  };
  for (const Case& c : cases) {
    StepRuns steps = Steps(c.steps);
    EXPECT_EQ(steps.lastRun(300), c.lastRun) << c.what;
    steps.shorten(c.paused);
    steps.add(StepTable::kPause, c.paused);
    EXPECT_EQ(steps.steps, c.steps.size()) << c.what;
    std::vector<int> durations;
    for (const ChannelPair& pair : MergeRuns(std::move(steps)).pairs) durations.push_back(pair.duration);
    EXPECT_EQ(durations, c.durations) << c.what;
  }
}

}  // namespace
}  // namespace tonkari
