#include "host/run_and_wait.h"

#include <chrono>

namespace tonkari {

StartResult RunAndWait(Host& host, const Command& command) {
  StartResult start = host.spawnProgram(command);
  if (!start.started) return start;
  bool running = true;
  do {
    running = host.isRunning(start.pid);
    host.yield();
    host.waitForExit(start.pid, std::chrono::milliseconds(100));
  } while (running);
  return start;
}

}  // namespace tonkari
