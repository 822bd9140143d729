#include "engine/merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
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

}  // namespace
}  // namespace tonkari
