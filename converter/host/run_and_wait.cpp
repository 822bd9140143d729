/*
 * Starts a program through the host, then polls it in one loop shared by the runs with and without
 * a time limit. Each pass yields, so the window system gets its turn while the caller is blocked.
 */
#include "host/run_and_wait.h"

#include <optional>

namespace tonkari {
namespace {

using Clock = std::chrono::steady_clock;

// Polls the program until it ends; false when it still runs at the deadline.
bool WaitForEnd(Host& host, ProcessId pid, std::optional<Clock::time_point> deadline) {
  bool running = true;
  do {
    running = host.isRunning(pid);
    host.yield();
    // Only a program seen running before the yield can time out; one that had already ended counts
    // as ended, however late it is.
    if (running && deadline && Clock::now() >= *deadline) return false;
    host.waitForExit(pid, std::chrono::milliseconds(100));
  } while (running);
  return true;
}

}  // namespace

StartResult RunAndWait(Host& host, const Command& command) {
  StartResult start = host.spawnProgram(command);
  if (start.started) WaitForEnd(host, start.pid, std::nullopt);
  return start;
}

RunOutcome RunAndWaitAtMost(Host& host, const Command& command, std::chrono::milliseconds limit) {
  const StartResult start = host.spawnProgram(command);
  if (!start.started) return {RunEnd::kNotStarted, start.error};
  // The limit counts from after the start and is checked once per pass, so a program can overrun
  // it slightly.
  if (WaitForEnd(host, start.pid, Clock::now() + limit)) return {RunEnd::kEnded, {}};
  host.endProcess(start.pid);
  return {RunEnd::kTimedOut, {}};
}

}  // namespace tonkari
