// Runs a check as a user without special rights, so that a folder without
// write permission really stops writes, even when the tests run as root.
#pragma once

#include <functional>
#include <string>

namespace tonkari::testing {

// Runs `check` in a child process; under root the child first becomes the
// user and group 65534 ("nobody"), so what it uses must be open to all.
// Gives what `check` returned (its problems, empty when all is well), or
// why the child could not run it.
std::string AsOrdinaryUser(const std::function<std::string()>& check);

}  // namespace tonkari::testing
