/*
 * Reports failures on standard error and turns a failed write or flush into exit status 1.
 */
#include "cli/console_errors.h"

#include "cli/progress_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace tonkari {

int Fail(const std::string& error) {
  ProgressLine::Clear();
  std::cerr << "ERROR: " << error << '\n';
  return 1;
}

int PrintOut(std::string_view text) {
  std::cout.flush();  // anything written through the stream goes first
  // Cleared so that an older error is not given as the reason.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (written && std::fflush(stdout) == 0) return 0;
  // Kept before the calls below can change errno.
  const int error = errno;
  std::clearerr(stdout);
  return Fail("could not write to standard output" + (error != 0 ? ": " + std::string(std::strerror(error)) : ""));
}

}  // namespace tonkari
