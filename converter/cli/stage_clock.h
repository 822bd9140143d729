// Times the named stages of a run for --times, with the page faults each one
// takes (fresh memory is a large part of the cost of a big song; on Windows
// the faults of this process only, not of the tools it waited for).
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tonkari {

class ProgressLine;

class StageClock {
 public:
  // Also names each stage on `line` while it runs.
  void showOn(ProgressLine& line) { line_ = &line; }
  // Ends the stage running, if any, and starts `name`.
  void begin(std::string_view name);
  void end();
  // Prints every stage and the total on standard error.
  void print() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Stage {
    std::string name;
    double seconds;
    long faults;
  };
  std::string name_;
  Clock::time_point start_;
  long faults_ = 0;
  std::vector<Stage> stages_;
  ProgressLine* line_ = nullptr;
};

}  // namespace tonkari
