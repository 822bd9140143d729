#pragma once
// Runs a command and waits for it while the window stays alive.

#include <chrono>
#include <string>

#include "host/host.h"

namespace tonkari {

// Starts `command` minimized in the host's current folder and waits for it
// to end, yielding to the window system and then waiting up to 100 ms per
// pass (less when the program ends sooner). The exit code is not read. The result says whether the program could start.
StartResult RunAndWait(Host& host, const Command& command);

// How a program run with a time limit ended.
enum class RunEnd { kEnded, kNotStarted, kTimedOut };

struct RunOutcome {
  RunEnd end = RunEnd::kEnded;
  std::string startError;  // why it could not start (kNotStarted)
};

// Runs `command` as RunAndWait does, but ends it at once (Host::endProcess:
// with its process group or job) when it still runs after `limit`.
RunOutcome RunAndWaitAtMost(Host& host, const Command& command, std::chrono::milliseconds limit);

}  // namespace tonkari
