// Processes and the environment, as tests on every system look at them.
#pragma once

#include <string>

namespace tonkari::testing {

// Whether the process has ended: gone, or (POSIX) a zombie waiting for its
// parent.
bool ProcessEnded(long pid);
// Waits, for at most five seconds, until the process has ended.
bool ProcessEndsSoon(long pid);
// Ends a process at once, when a test leaves one behind.
void KillProcess(long pid);

// Sets or removes an environment variable of this process (UTF-8).
void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);

}  // namespace tonkari::testing
