// Whether two file names given on the command line name one file, however
// they are spelt, so that no output replaces an input or another output.
#pragma once

#include <string>

namespace tonkari {

// True when `a` and `b` name the same file: the same absolute path once
// "." and "..", repeated separators and the symbolic links of the part that
// exists are resolved (a link that dangles counts as the file it would
// create; letter case aside on Windows), or the same existing file under two
// names (a hard link).
bool NameTheSameFile(const std::string& a, const std::string& b);

}  // namespace tonkari
