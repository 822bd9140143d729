#include "host/run_and_wait.h"

#include <chrono>
#include <thread>

namespace tonkari {

StartResult RunAndWait(Host& host, const Command& command) {
  StartResult start = host.spawnProgram(command);
  if (!start.started) return start;
  bool running = true;
  do {
    running = host.isRunning(start.pid);
    host.yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (running);
  return start;
}

}  // namespace tonkari
