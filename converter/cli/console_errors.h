// How the console front ends of the converter report a failure.
#pragma once

#include <string>

namespace tonkari {

// Writes "ERROR: " and `error`, ended by a line feed, to standard error;
// returns 1, the exit status of a failed run.
int Fail(const std::string& error);

}  // namespace tonkari
