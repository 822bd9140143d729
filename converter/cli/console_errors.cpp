#include "cli/console_errors.h"

#include <iostream>

namespace tonkari {

int Fail(const std::string& error) {
  std::cerr << "ERROR: " << error << '\n';
  return 1;
}

}  // namespace tonkari
