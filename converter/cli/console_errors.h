// How the console front ends of the converter report a failure, and write
// to standard output so that a failed write is one.
#pragma once

#include <string>
#include <string_view>

namespace tonkari {

// Writes "ERROR: " and `error`, ended by a line feed, to standard error;
// returns 1, the exit status of a failed run.
int Fail(const std::string& error);

// Writes `text` to standard output and flushes it; 0, or 1 with an error
// reported when it could not all be written (a full disk, a closed file).
int PrintOut(std::string_view text);

}  // namespace tonkari
