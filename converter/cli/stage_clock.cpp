#include "cli/stage_clock.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it builds on.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <cstdio>

#include "cli/progress_line.h"

namespace tonkari {
namespace {

#ifdef _WIN32
// Of this process only: Windows keeps no sum for the tools it waited for.
long PageFaults() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long>(counters.PageFaultCount);
}
#else
// Of this process and of the tools it waited for (midinote).
long PageFaults() {
  long faults = 0;
  for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    getrusage(who, &usage);
    faults += usage.ru_minflt + usage.ru_majflt;
  }
  return faults;
}
#endif

void PrintStage(std::string_view name, double seconds, long faults) {
  std::fprintf(stderr, "time %-16.*s %9.6f s %8ld page faults\n", static_cast<int>(name.size()), name.data(),
               seconds, faults);
}

}  // namespace

void StageClock::begin(std::string_view name) {
  end();
  name_ = name;
  start_ = Clock::now();
  faults_ = PageFaults();
  if (line_) line_->stage(name);
}

void StageClock::end() {
  if (!name_.empty()) {
    stages_.push_back({name_, std::chrono::duration<double>(Clock::now() - start_).count(), PageFaults() - faults_});
  }
  name_.clear();
  if (line_) ProgressLine::Clear();
}

void StageClock::print() const {
  double seconds = 0;
  long faults = 0;
  for (const Stage& stage : stages_) {
    PrintStage(stage.name, stage.seconds, stage.faults);
    seconds += stage.seconds;
    faults += stage.faults;
  }
  PrintStage("total", seconds, faults);
}

}  // namespace tonkari
